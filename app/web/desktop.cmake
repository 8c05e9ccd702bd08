# The page: one folder (build/page) that a file server or a web host serves as it is. The
# program for the browser, index.html with the window's look inlined, the stand-in face cut down
# to the characters the window shows, the icons, the web app manifest and the offline worker;
# the build prints what it all weighs gzip-compressed.
# The page's script is named as Windows names the program: the title rule makes "Vellmark" of it.
set_target_properties(vellmark PROPERTIES OUTPUT_NAME Vellmark)
target_link_options(vellmark PRIVATE -sENVIRONMENT=web)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
# fontTools cuts the face; it is Debian's python3-fonttools, which another python3 on the PATH
# may not see.
include(${PROJECT_SOURCE_DIR}/cmake/python_module.cmake)
vellmark_find_python_with(VELLMARK_FONTTOOLS_PYTHON fontTools.subset)
if(NOT VELLMARK_FONTTOOLS_PYTHON)
  message(FATAL_ERROR "The page needs fontTools to cut its face: apt-get install python3-fonttools")
endif()
# The machine's own face, not one of the WebAssembly sysroot's.
find_file(VELLMARK_STAND_IN_FACE DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED
          NO_CMAKE_FIND_ROOT_PATH)

set(page ${PROJECT_BINARY_DIR}/page)
set(page_sources ${CMAKE_CURRENT_SOURCE_DIR}/web/make_page.py ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html.in
                 ${VELLMARK_WINDOW_STYLE} ${CMAKE_CURRENT_SOURCE_DIR}/desktop/${VELLMARK_APP_ID}.svg)
add_custom_command(
  OUTPUT ${page}/index.html
  COMMAND ${VELLMARK_FONTTOOLS_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/web/make_page.py
          --out ${page} --program $<TARGET_FILE:vellmark>
          --template ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html.in --style ${VELLMARK_WINDOW_STYLE}
          --face ${VELLMARK_STAND_IN_FACE} --fonttools-python ${VELLMARK_FONTTOOLS_PYTHON}
          --icon-svg ${CMAKE_CURRENT_SOURCE_DIR}/desktop/${VELLMARK_APP_ID}.svg
          --rsvg-convert ${RSVG_CONVERT} --app-id ${VELLMARK_APP_ID}
  DEPENDS vellmark ${page_sources}
  COMMENT "Assembling the page in ${page}" VERBATIM)
add_custom_target(vellmark_page ALL DEPENDS ${page}/index.html)
