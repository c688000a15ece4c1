# SPDX-License-Identifier: GPL-3.0-or-later
# The banded report engine: definitions, page layout, painting.
target_sources(veltrano_report PRIVATE
    report/ReportDefinition.cpp report/ReportDefinition.h
    report/ReportLayout.cpp report/ReportLayout.h
    report/ReportPainter.cpp report/ReportPainter.h)
# The client history report, on that engine.
target_sources(veltrano_report PRIVATE
    report/reportClientHistory.cpp report/reportClientHistory.h)
