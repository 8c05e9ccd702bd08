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

# The window is laid out once at build time, by the program in the browser, into the page's shell.
find_program(VELLMARK_NODE NAMES node nodejs REQUIRED)
find_program(VELLMARK_CHROMIUM chromium REQUIRED)

# Assembles a page folder from a program's script, its .wasm beside it; FOLDER/index.html stands
# for the folder. The end-to-end tests assemble a second one, as a later version of the page.
#   vellmark_assemble_page(FOLDER PROGRAM_JS [DEPENDENCY...])
function(vellmark_assemble_page folder program)
  set(web ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  cmake_path(GET web PARENT_PATH app)
  set(icon ${app}/desktop/${VELLMARK_APP_ID}.svg)
  add_custom_command(
    OUTPUT ${folder}/index.html
    COMMAND ${VELLMARK_FONTTOOLS_PYTHON} ${web}/make_page.py --out ${folder} --program ${program}
            --template ${web}/index.html.in --worker ${web}/sw.js.in --style ${VELLMARK_WINDOW_STYLE}
            --face ${VELLMARK_STAND_IN_FACE} --fonttools-python ${VELLMARK_FONTTOOLS_PYTHON}
            --icon-svg ${icon} --rsvg-convert ${RSVG_CONVERT} --app-id ${VELLMARK_APP_ID}
            --node ${VELLMARK_NODE} --chromium ${VELLMARK_CHROMIUM}
    DEPENDS ${ARGN} ${web}/make_page.py ${web}/index.html.in ${web}/sw.js.in ${VELLMARK_WINDOW_STYLE}
            ${icon} ${web}/write_shell.mjs ${PROJECT_SOURCE_DIR}/tests/support/chromium.mjs
    COMMENT "Assembling the page in ${folder}" VERBATIM)
endfunction()

set(page ${PROJECT_BINARY_DIR}/page)
vellmark_assemble_page(${page} $<TARGET_FILE:vellmark> vellmark)
add_custom_target(vellmark_page ALL DEPENDS ${page}/index.html)
