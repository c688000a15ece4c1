# SPDX-License-Identifier: GPL-3.0-or-later
# Widgets that both the main window and the dialogs use.
target_sources(veltrano_widgets PRIVATE
    widgets/ButtonComps.cpp widgets/ButtonComps.h
    widgets/KeyPreview.cpp widgets/KeyPreview.h
    widgets/LengthLimit.cpp widgets/LengthLimit.h
    widgets/LimitedTextBox.cpp widgets/LimitedTextBox.h
    widgets/LsAlignEdit.cpp widgets/LsAlignEdit.h
    widgets/PagePreview.cpp widgets/PagePreview.h
    widgets/PagePrinting.cpp widgets/PagePrinting.h
    widgets/PageSource.h
    widgets/ReadOnlyGrid.cpp widgets/ReadOnlyGrid.h
    widgets/WholeCharacters.cpp widgets/WholeCharacters.h)
