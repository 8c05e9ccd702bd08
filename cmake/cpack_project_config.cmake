# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE): the packages' times are the commit's.
include(${CMAKE_CURRENT_LIST_DIR}/source_date_epoch.cmake)
vellmark_source_date_epoch(${CPACK_VELLMARK_SOURCE_DIR})
