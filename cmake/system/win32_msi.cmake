# The Windows installer: `cmake --build build-windows --target msi`, also made with every build
# when wixl is there. What `cmake --install` puts in place is staged in the build tree and packed
# as it is, so the installer and the zip hold the same files.
find_program(VELLMARK_WIXL wixl)
find_program(VELLMARK_WIXL_HEAT wixl-heat)
# msitools: the File and Upgrade tables are finished where wixl cannot say what they need.
find_program(VELLMARK_MSIINFO msiinfo)
find_program(VELLMARK_MSIBUILD msibuild)
# olefile dates the package's summary by the commit.
include(${PROJECT_SOURCE_DIR}/cmake/python_module.cmake)
vellmark_find_python_with(VELLMARK_OLEFILE_PYTHON olefile)
if(NOT VELLMARK_WIXL OR NOT VELLMARK_WIXL_HEAT OR NOT VELLMARK_MSIINFO OR NOT VELLMARK_MSIBUILD OR
   NOT VELLMARK_OLEFILE_PYTHON)
  message(STATUS "wixl, msitools or python3-olefile not found: no Windows installer "
                 "(make test installs them)")
  return()
endif()
set(VELLMARK_MSI_SOURCE ${PROJECT_SOURCE_DIR}/app/win32/installer/vellmark.wxs)
file(READ ${VELLMARK_MSI_SOURCE} wxs)
string(REGEX MATCH "UpgradeCode=\"([0-9A-F-]+)\"" upgrade_code "${wxs}")
set(VELLMARK_MSI_UPGRADE_CODE ${CMAKE_MATCH_1})

# A target that packs the install tree, staged in STAGE, as the installer OUTPUT of VERSION; with
# a SALT, as another package of the same version would be. Each package of other contents is a
# product of its own (see win32_msi_pack.cmake).
#   vellmark_add_msi(TARGET VERSION OUTPUT STAGE [SALT])
function(vellmark_add_msi target version output stage)
  add_custom_target(${target} ALL
                    COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -DSTAGE=${stage}
                            -DSOURCE=${VELLMARK_MSI_SOURCE} -DOUTPUT=${output}
                            -DWIXL=${VELLMARK_WIXL} -DWIXL_HEAT=${VELLMARK_WIXL_HEAT}
                            -DMSIINFO=${VELLMARK_MSIINFO} -DMSIBUILD=${VELLMARK_MSIBUILD}
                            -DTREE=${PROJECT_SOURCE_DIR} -DPYTHON=${VELLMARK_OLEFILE_PYTHON}
                            -DSALT=${ARGN}
                            -DVERSION=${version} -DUPGRADE_CODE=${VELLMARK_MSI_UPGRADE_CODE}
                            -DWEB_SITE=${VELLMARK_WEB_SITE}
                            -DWINDOW_PROGRAM=$<TARGET_FILE_NAME:vellmark>
                            -P ${PROJECT_SOURCE_DIR}/cmake/system/win32_msi_pack.cmake
                    BYPRODUCTS ${output}
                    COMMENT "Packing the Windows installer ${output}")
  add_dependencies(${target} vellmark vellmark-cli)
endfunction()

set(VELLMARK_MSI_STAGE ${PROJECT_BINARY_DIR}/msi-stage)
set(VELLMARK_MSI ${PROJECT_BINARY_DIR}/vellmark-${PROJECT_VERSION}-windows-x86_64.msi)
vellmark_add_msi(msi ${PROJECT_VERSION} ${VELLMARK_MSI} ${VELLMARK_MSI_STAGE})
