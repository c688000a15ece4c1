# SPDX-License-Identifier: GPL-3.0-or-later
# Where `cmake --install` and the Debian package put Veltrano: the programs in
# bin/, and the desktop entry, icons, AppStream metainfo and manual pages in
# their freedesktop places. Texts and pictures stay compiled into the program.
include(GNUInstallDirs)

set(veltrano_linux ${CMAKE_CURRENT_LIST_DIR}/linux)
set(veltrano_app_id nl.orvane.Veltrano)

install(TARGETS veltrano veltrano-db RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${veltrano_linux}/${veltrano_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${veltrano_linux}/${veltrano_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${veltrano_linux}/icons/${veltrano_app_id}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The PNG sizes are drawn from the SVG at build time.
add_executable(veltrano_render_icon ${veltrano_linux}/RenderIcon.cpp)
target_link_libraries(veltrano_render_icon PRIVATE Qt6::Gui Qt6::Svg)
set_target_properties(veltrano_render_icon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
set(veltrano_icon_pngs)
foreach(size 16 22 24 32 48 64 128 256)
    set(png ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}/${veltrano_app_id}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}
        COMMAND veltrano_render_icon ${veltrano_linux}/icons/${veltrano_app_id}.svg ${size} ${png}
        DEPENDS veltrano_render_icon ${veltrano_linux}/icons/${veltrano_app_id}.svg
        VERBATIM)
    list(APPEND veltrano_icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages and the Debian change log, compressed as Debian wants them
# (-n: no time stamp, so the same sources give the same package).
set(veltrano_gzipped)
foreach(page veltrano.1 veltrano-db.1)
    set(gz ${CMAKE_BINARY_DIR}/packaging/man/${page}.gz)
    add_custom_command(OUTPUT ${gz}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/man
        COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" gzip ${veltrano_linux}/man/${page} ${gz}
        DEPENDS ${veltrano_linux}/man/${page}
        VERBATIM)
    list(APPEND veltrano_gzipped ${gz})
    install(FILES ${gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog}
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" gzip ${veltrano_linux}/changelog ${changelog}
    DEPENDS ${veltrano_linux}/changelog
    VERBATIM)
list(APPEND veltrano_gzipped ${changelog})
add_custom_target(veltrano_install_data ALL DEPENDS ${veltrano_icon_pngs} ${veltrano_gzipped})

set(veltrano_docdir ${CMAKE_INSTALL_DATADIR}/doc/veltrano)
install(FILES ${veltrano_linux}/copyright ${changelog} DESTINATION ${veltrano_docdir})
