# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` in a build folder makes veltrano_<version>_<arch>.deb. Its
# dependencies are those of the binaries (dpkg-shlibdeps) and the packages
# that hold the plugins Qt loads at run time, found with dpkg from the
# plugins this build was made against, so no version is written down here.
set(CPACK_PACKAGE_NAME veltrano)
set(CPACK_PACKAGE_VENDOR "Orvane Software")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "appointment book for the desk of a salon")
set(CPACK_PACKAGE_DESCRIPTION
    "Veltrano is the appointment book for a hair or beauty salon, a nail studio
or a small practice: a day planner with one colour and one column per
specialist, the card file of clients and specialists, treatments with
their prices and durations, client histories and printed schedules, in
English and Dutch.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orvane Software <veltrano@orvane.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

# veltrano_plugin_package(<var> <plugin target> <fallback package>)
function(veltrano_plugin_package var target fallback)
    set(package ${fallback})
    if(TARGET ${target})
        get_target_property(plugin ${target} LOCATION)
        execute_process(COMMAND dpkg-query -S ${plugin} OUTPUT_VARIABLE owner
                        RESULT_VARIABLE failed ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT failed)
            string(REGEX REPLACE "[:,].*" "" package "${owner}")
        endif()
    endif()
    set(${var} ${package} PARENT_SCOPE)
endfunction()
veltrano_plugin_package(sqlite_package Qt6::QSQLiteDriverPlugin libqt6sql6-sqlite)
veltrano_plugin_package(xcb_package Qt6::QXcbIntegrationPlugin libqt6gui6)
veltrano_plugin_package(svg_package Qt6::QSvgIconPlugin libqt6svg6)
veltrano_plugin_package(psql_package Qt6::QPSQLDriverPlugin libqt6sql6-psql)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${sqlite_package}, ${xcb_package}, ${svg_package}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${psql_package}, qt6-translations-l10n, fonts-liberation, fonts-dejavu-core")

include(CPack)
