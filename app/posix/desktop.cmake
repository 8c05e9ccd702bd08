# Desktop integration: the launcher entry, the AppStream metainfo and the icons, all under the
# application id. The PNGs of the icon theme are made from the one SVG picture when building.
set(desktop ${CMAKE_CURRENT_SOURCE_DIR}/desktop)
# The release notes come from the changelog, as Debian's changelog.gz does.
include(${PROJECT_SOURCE_DIR}/cmake/changelog.cmake)
vellmark_appstream_releases(VELLMARK_APPSTREAM_RELEASES)
configure_file(${desktop}/${VELLMARK_APP_ID}.metainfo.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/${VELLMARK_APP_ID}.metainfo.xml @ONLY)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_svg ${desktop}/${VELLMARK_APP_ID}.svg)
set(icon_pngs)
foreach(size 16 32 48 64 128 256)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/apps/${VELLMARK_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/apps
                     COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${icon_svg}
                     DEPENDS ${icon_svg} VERBATIM)
  list(APPEND icon_pngs ${png})
endforeach()
add_custom_target(vellmark_icons ALL DEPENDS ${icon_pngs})
install(DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${desktop}/${VELLMARK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${VELLMARK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
