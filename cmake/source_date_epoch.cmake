# The time every package of a build carries: SOURCE_DATE_EPOCH as the caller's environment gives
# it, or else the time of the commit the source is checked out at. Read when packing, not when
# configuring, so that a build folder configured before the last commit packs with that commit's
# time. Without either (a source without its history) the packages carry the time they are made.
function(vellmark_source_date_epoch source)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    return()
  endif()
  find_program(git git)
  if(git)
    execute_process(COMMAND ${git} -C ${source} log -1 --format=%ct RESULT_VARIABLE failed
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT git OR failed OR NOT epoch MATCHES "^[0-9]+$")
    message(STATUS "${source}: no commit to date the packages by: they carry the time of packing")
    return()
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endfunction()
