# Sets `variable`, a cache entry, to a python3 that imports `module`: the one on the PATH, or else
# Debian's, whose packages (python3-fonttools, python3-olefile) another python3 may not see.
# Left unset when neither imports it.
function(vellmark_find_python_with variable module)
  if(${variable})
    return()
  endif()
  find_program(path_python python3 NO_CACHE)
  foreach(python ${path_python} /usr/bin/python3)
    execute_process(COMMAND ${python} -c "import ${module}" RESULT_VARIABLE missing
                    OUTPUT_QUIET ERROR_QUIET)
    if(NOT missing)
      set(${variable} ${python} CACHE FILEPATH "A python3 with ${module}")
      return()
    endif()
  endforeach()
endfunction()
