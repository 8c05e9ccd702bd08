# nlohmann-json, header only, the same headers in every build: the target vellmark_json. A cross
# build sees them through a folder of their own in the build tree, holding only a link to them,
# so that it reaches none of the host's other headers (its C library's above all).
find_path(VELLMARK_JSON_INCLUDE_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
set(json_folder ${PROJECT_BINARY_DIR}/json-headers)
file(MAKE_DIRECTORY ${json_folder})
file(CREATE_LINK ${VELLMARK_JSON_INCLUDE_DIR}/nlohmann ${json_folder}/nlohmann SYMBOLIC)
add_library(vellmark_json INTERFACE)
target_include_directories(vellmark_json SYSTEM INTERFACE ${json_folder})
