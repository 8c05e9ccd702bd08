# The Windows installer: `cmake --build build-windows --target msi`, also made with every build
# when wixl is there. What `cmake --install` puts in place is staged in the build tree and packed
# as it is, so the installer and the zip hold the same files.
find_program(VELLMARK_WIXL wixl)
find_program(VELLMARK_WIXL_HEAT wixl-heat)
if(NOT VELLMARK_WIXL OR NOT VELLMARK_WIXL_HEAT)
  message(STATUS "wixl not found: no Windows installer (make test installs it)")
  return()
endif()
set(VELLMARK_MSI_SOURCE ${PROJECT_SOURCE_DIR}/app/win32/installer/vellmark.wxs)
set(VELLMARK_MSI_STAGE ${PROJECT_BINARY_DIR}/msi-stage)
set(VELLMARK_MSI ${PROJECT_BINARY_DIR}/vellmark-${PROJECT_VERSION}-windows-x86_64.msi)
# One product code per version, derived from the upgrade code: the same version always builds
# the same installer, and a newer one replaces it.
file(READ ${VELLMARK_MSI_SOURCE} wxs)
string(REGEX MATCH "UpgradeCode=\"([0-9A-F-]+)\"" upgrade_code "${wxs}")
string(UUID product_code NAMESPACE ${CMAKE_MATCH_1} NAME ${PROJECT_VERSION} TYPE SHA1 UPPER)
add_custom_target(msi ALL
                  COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -DSTAGE=${VELLMARK_MSI_STAGE}
                          -DSOURCE=${VELLMARK_MSI_SOURCE} -DOUTPUT=${VELLMARK_MSI}
                          -DWIXL=${VELLMARK_WIXL} -DWIXL_HEAT=${VELLMARK_WIXL_HEAT}
                          -DVERSION=${PROJECT_VERSION} -DPRODUCT_CODE=${product_code}
                          -DWINDOW_PROGRAM=$<TARGET_FILE_NAME:vellmark>
                          -P ${CMAKE_CURRENT_LIST_DIR}/win32_msi_pack.cmake
                  BYPRODUCTS ${VELLMARK_MSI}
                  COMMENT "Packing the Windows installer")
add_dependencies(msi vellmark vellmark-cli)
