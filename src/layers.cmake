# SPDX-License-Identifier: GPL-3.0-or-later
# The folders of src/ from the bottom up. Each is a library that links, and
# whose files include, only itself and the folders named beside it; the build
# stops on an include that goes the wrong way (check-layers.cmake).
set(VELTRANO_LAYERS base data dataadmin widgets planner report extras dialogs mainwindow startup)
set(VELTRANO_USES_base "")
set(VELTRANO_USES_data base)
set(VELTRANO_USES_dataadmin data base)
set(VELTRANO_USES_widgets base)
set(VELTRANO_USES_planner data base)
set(VELTRANO_USES_report widgets data base)
set(VELTRANO_USES_extras report widgets data base)
set(VELTRANO_USES_dialogs planner widgets dataadmin data base)
set(VELTRANO_USES_mainwindow dialogs extras report planner widgets dataadmin data base)
set(VELTRANO_USES_startup mainwindow dialogs extras report planner widgets dataadmin data base)
