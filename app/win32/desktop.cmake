# A GUI program named as Windows users expect, and both programs with the same resources: the
# icon, the manifest and the version.
set_target_properties(vellmark PROPERTIES WIN32_EXECUTABLE ON OUTPUT_NAME Vellmark)

# The icon: the XPM picture as its 16 x 16 image, the SVG drawn at every larger size the shell
# asks for (256 stored as PNG, as Explorer takes its largest image).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
set(icon_svg ${CMAKE_CURRENT_SOURCE_DIR}/desktop/${VELLMARK_APP_ID}.svg)
set(icon_pngs)
foreach(size 24 32 48 64 256)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/icon/${size}.png)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icon
                     COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${icon_svg}
                     DEPENDS ${icon_svg} VERBATIM)
  list(APPEND icon_pngs ${png})
endforeach()
list(POP_BACK icon_pngs largest)
set(drawn_ico ${CMAKE_CURRENT_BINARY_DIR}/icon/drawn.ico)
add_custom_command(OUTPUT ${drawn_ico}
                   COMMAND ${ICOTOOL} --create --output=${drawn_ico} ${icon_pngs} --raw=${largest}
                   DEPENDS ${icon_pngs} ${largest} VERBATIM)
set(VELLMARK_ICO ${CMAKE_CURRENT_BINARY_DIR}/vellmark.ico)
add_custom_command(OUTPUT ${VELLMARK_ICO}
                   COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/xpm_to_ico.py
                           ${CMAKE_CURRENT_SOURCE_DIR}/vellmark_icon.xpm ${VELLMARK_ICO} ${drawn_ico}
                   DEPENDS vellmark_icon.xpm ${PROJECT_SOURCE_DIR}/cmake/xpm_to_ico.py ${drawn_ico}
                   VERBATIM)
add_custom_target(vellmark_ico DEPENDS ${VELLMARK_ICO})

# One resource script and one manifest per program, from the same two templates.
math(EXPR VERSION_MINOR_NUMBER "${PROJECT_VERSION_MINOR}")
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE RC_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(APPEND RC_COPYRIGHT ", MIT licence")
function(vellmark_program_resources target name description)
  set(RC_INTERNAL_NAME ${name})
  set(RC_DESCRIPTION ${description})
  set(RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${name}.manifest)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/program.manifest.in ${RC_MANIFEST} @ONLY)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/program.rc.in ${script} @ONLY)
  set_source_files_properties(${script} TARGET_DIRECTORY ${target}
                              PROPERTIES OBJECT_DEPENDS "${VELLMARK_ICO};${RC_MANIFEST}")
  target_sources(${target} PRIVATE ${script})
  add_dependencies(${target} vellmark_ico)
  set(VELLMARK_RESOURCES ${script} PARENT_SCOPE)
  set(VELLMARK_RESOURCE_DEPENDS ${VELLMARK_ICO} ${RC_MANIFEST} PARENT_SCOPE)
endfunction()
vellmark_program_resources(vellmark-cli vellmark-cli
                           "vellmark-cli: the level time limits of a Marble Madness ROM from a script")
# Last, so that the window tests take the window program's resources.
vellmark_program_resources(vellmark Vellmark
                           "Vellmark: the level time limits of a Marble Madness ROM")
