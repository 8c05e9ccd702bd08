# Stages the install tree, lists its files for wixl (wixl-heat) and packs the installer.
#   cmake -DBUILD= -DSTAGE= -DSOURCE= -DOUTPUT= -DWIXL= -DWIXL_HEAT= -DVERSION= -DPRODUCT_CODE=
#         -DWINDOW_PROGRAM= -P win32_msi_pack.cmake
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${STAGE}/files --strip
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE staged LIST_DIRECTORIES false ${STAGE}/files/*)
list(SORT staged)
list(JOIN staged "\n" listing)
file(WRITE ${STAGE}/files.txt "${listing}\n")
execute_process(COMMAND ${WIXL_HEAT} --prefix ${STAGE}/files/ --directory-ref INSTALLDIR --component-group InstalledFiles
                        --var var.SourceDir --win64
                INPUT_FILE ${STAGE}/files.txt OUTPUT_FILE ${STAGE}/files.wxs
                COMMAND_ERROR_IS_FATAL ANY)
# wixl takes the files' names relative to the folder it runs in, and may fail without saying so.
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${WIXL} --arch x64 -D Win64=yes -D SourceDir=files
                        -D Version=${VERSION} -D ProductCode=${PRODUCT_CODE}
                        -D WindowProgram=${WINDOW_PROGRAM} -o ${OUTPUT} ${SOURCE} files.wxs
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE packed ERROR_VARIABLE errors)
if(NOT packed EQUAL 0 OR errors MATCHES "CRITICAL|WARNING" OR NOT EXISTS ${OUTPUT})
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "wixl could not pack ${OUTPUT}:\n${errors}")
endif()
