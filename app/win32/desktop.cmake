# A GUI program, with its icon (made from the same XPM picture) and its version as resources.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(VELLMARK_ICO ${CMAKE_CURRENT_BINARY_DIR}/vellmark.ico)
add_custom_command(OUTPUT ${VELLMARK_ICO}
                   COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/xpm_to_ico.py
                           ${CMAKE_CURRENT_SOURCE_DIR}/vellmark_icon.xpm ${VELLMARK_ICO}
                   DEPENDS vellmark_icon.xpm ${PROJECT_SOURCE_DIR}/cmake/xpm_to_ico.py)
math(EXPR VERSION_MINOR_NUMBER "${PROJECT_VERSION_MINOR}")
set(VELLMARK_RESOURCES ${CMAKE_CURRENT_BINARY_DIR}/vellmark.rc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vellmark.rc.in ${VELLMARK_RESOURCES} @ONLY)
set_source_files_properties(${VELLMARK_RESOURCES} PROPERTIES OBJECT_DEPENDS ${VELLMARK_ICO})
target_sources(vellmark PRIVATE ${VELLMARK_RESOURCES})
set_target_properties(vellmark PROPERTIES WIN32_EXECUTABLE ON)
