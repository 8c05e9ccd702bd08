# Stages the install tree, lists its files for wixl (wixl-heat), packs the installer and finishes
# the tables wixl leaves short.
# Two packings of the same files on the same commit make the same bytes: the files and the
# package are dated by the commit, its codes are drawn from what it holds.
#   cmake -DBUILD= -DSTAGE= -DSOURCE= -DOUTPUT= -DWIXL= -DWIXL_HEAT= -DMSIINFO= -DMSIBUILD=
#         -DVERSION= -DUPGRADE_CODE= -DWEB_SITE= -DWINDOW_PROGRAM= -DTREE= -DPYTHON= [-DSALT=]
#         -P win32_msi_pack.cmake
#   TREE    the clone, whose commit dates the package
#   PYTHON  a python3 with olefile, which writes the package's summary
#   SALT    packs the files as another package of the same version would be
cmake_minimum_required(VERSION 3.25)
# strip stamps each program with SOURCE_DATE_EPOCH, or else the time it runs.
include(${CMAKE_CURRENT_LIST_DIR}/../source_date_epoch.cmake)
vellmark_source_date_epoch(${TREE})
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${STAGE}/files --strip
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE staged LIST_DIRECTORIES false ${STAGE}/files/*)
list(SORT staged)
# The cabinet inside takes each file's time: the commit's.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} ${staged}
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
list(JOIN staged "\n" listing)
file(WRITE ${STAGE}/files.txt "${listing}\n")
execute_process(COMMAND ${WIXL_HEAT} --prefix ${STAGE}/files/ --directory-ref INSTALLDIR --component-group InstalledFiles
                        --var var.SourceDir --win64
                INPUT_FILE ${STAGE}/files.txt OUTPUT_FILE ${STAGE}/files.wxs
                COMMAND_ERROR_IS_FATAL ANY)
# wixl-heat names each folder at random: numbered in the listing's order instead.
file(READ ${STAGE}/files.wxs heat)
string(REGEX MATCHALL "<Directory Id=\"dir[0-9A-F]+\"" folders "${heat}")
set(number 0)
foreach(folder IN LISTS folders)
  math(EXPR number "${number} + 1")
  string(REPLACE "${folder}" "<Directory Id=\"StagedFolder${number}\"" heat "${heat}")
endforeach()
file(WRITE ${STAGE}/files.wxs "${heat}")

# The uninstall entry's size: the files', in KB rounded up.
set(bytes 0)
foreach(file IN LISTS staged)
  file(SIZE ${file} size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
math(EXPR estimated_size "(${bytes} + 1023) / 1024")

# Every package of other contents is a product of its own: its product code (and its package
# code) are drawn from all that goes into it, the files, the installer's source and this script.
# A package of a version above the installed one's, or of the same version (a rebuild), replaces
# it; one below it is refused. Windows never meets a second package under a product code it knows
# (error 1638): the same code is the same package.
file(SHA256 ${SOURCE} contents)
file(SHA256 ${CMAKE_CURRENT_LIST_FILE} packing)
string(APPEND contents " ${packing} ${VERSION} ${WEB_SITE} ${WINDOW_PROGRAM} ${SALT}")
foreach(file IN LISTS staged)
  file(RELATIVE_PATH name ${STAGE}/files ${file})
  file(SHA256 ${file} hash)
  string(APPEND contents " ${name} ${hash}")
endforeach()
string(UUID product_code NAMESPACE ${UPGRADE_CODE} NAME "product ${contents}" TYPE SHA1 UPPER)
string(UUID package_code NAMESPACE ${UPGRADE_CODE} NAME "package ${contents}" TYPE SHA1 UPPER)

# wixl takes the files' names relative to the folder it runs in, and may fail without saying so.
file(REMOVE ${OUTPUT})
get_filename_component(output_folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_folder})
execute_process(COMMAND ${WIXL} --arch x64 -D Win64=yes -D SourceDir=files
                        -D Version=${VERSION} -D ProductCode=${product_code}
                        -D WindowProgram=${WINDOW_PROGRAM} -D WebSite=${WEB_SITE}
                        -D EstimatedSize=${estimated_size} -o ${OUTPUT} ${SOURCE} files.wxs
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE packed ERROR_VARIABLE errors)
if(NOT packed EQUAL 0 OR errors MATCHES "CRITICAL|WARNING" OR NOT EXISTS ${OUTPUT})
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "wixl could not pack ${OUTPUT}:\n${errors}")
endif()

function(run_on_package)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE done OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT done EQUAL 0 OR errors MATCHES "CRITICAL|WARNING")
    file(REMOVE ${OUTPUT})
    message(FATAL_ERROR "${ARGN} failed on ${OUTPUT}:\n${errors}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

# The version of a program, as its fixed version resource gives it; empty when it has none.
function(program_version program result)
  set(${result} "" PARENT_SCOPE)
  file(READ ${program} hex HEX)
  set(at 0)
  # The resource begins with the signature 0xFEEF04BD, on a byte of its own.
  while(TRUE)
    string(SUBSTRING "${hex}" ${at} -1 rest)
    string(FIND "${rest}" "bd04effe" found)
    if(found LESS 0)
      return()
    endif()
    math(EXPR at "${at} + ${found}")
    math(EXPR odd "${at} % 2")
    if(odd EQUAL 0)
      break()
    endif()
    math(EXPR at "${at} + 1")
  endwhile()
  # After the signature and the structure's version: the file version's two words, least
  # significant byte first, each of two 16-bit halves.
  set(parts)
  foreach(half 20 16 28 24)
    math(EXPR from "${at} + ${half}")
    string(SUBSTRING "${hex}" ${from} 4 word)
    string(SUBSTRING "${word}" 2 2 high)
    string(SUBSTRING "${word}" 0 2 low)
    math(EXPR part "0x${high}${low}")
    list(APPEND parts ${part})
  endforeach()
  list(JOIN parts "." version)
  set(${result} ${version} PARENT_SCOPE)
endfunction()

# The File table's versions, which wixl leaves out: Windows Installer replaces a versioned file by
# its version.
foreach(file IN LISTS staged)
  program_version(${file} version)
  if(version)
    get_filename_component(name ${file} NAME)
    run_on_package(${MSIBUILD} ${OUTPUT} -q
                   "UPDATE `File` SET `Version` = '${version}' WHERE `FileName` = '${name}'")
  endif()
endforeach()

# The upgrade wixl's MajorUpgrade writes finds older versions only: the installed one's own
# version too (msidbUpgradeAttributesVersionMaxInclusive, 0x200), so that a rebuild replaces it.
run_on_package(${MSIINFO} export ${OUTPUT} Upgrade)
string(REGEX REPLACE "\t1\t\tWIX_UPGRADE_DETECTED" "\t513\t\tWIX_UPGRADE_DETECTED" upgrade "${output}")
if(upgrade STREQUAL output)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "no upgrade of older versions in ${OUTPUT}:\n${output}")
endif()
file(WRITE ${STAGE}/Upgrade.idt "${upgrade}")
run_on_package(${MSIBUILD} ${OUTPUT} -i ${STAGE}/Upgrade.idt)

# wixl gives the package a random package code and the time it packs, in its summary: the code
# drawn above and the commit's time instead.
run_on_package(${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/win32_msi_summary.py ${OUTPUT} {${package_code}}
               $ENV{SOURCE_DATE_EPOCH})
