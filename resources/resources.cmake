# SPDX-License-Identifier: GPL-3.0-or-later
# Compiled-in data: the text catalogue, the pictures and the database schema.
# Resource paths mirror the tree, e.g. :/resources/catalogue/en.txt, :/db/sqlite/schema.sql.
file(GLOB_RECURSE veltrano_resource_files CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/resources/catalogue/*.txt
    ${PROJECT_SOURCE_DIR}/resources/pictures/*.svg
    ${PROJECT_SOURCE_DIR}/resources/pictures/*.png
    ${PROJECT_SOURCE_DIR}/db/*.sql)
qt_add_resources(veltrano_base veltrano_resources
    PREFIX /
    BASE ${PROJECT_SOURCE_DIR}
    FILES ${veltrano_resource_files})
