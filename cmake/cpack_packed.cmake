# Run by cpack after it packs (CPACK_POST_BUILD_SCRIPTS): what it leaves to the builder's
# machine made as every builder makes it. A zip is written again by cmake/sorted_zip.py, its
# entries sorted and dated in UTC; a .deb's members (debian-binary and the two archives) take
# the mode dpkg-deb gives them, 100644, not the one cpack's umask made.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.zip$" AND NOT CPACK_VELLMARK_PYTHON)
    message(WARNING "no python3 to sort ${package} with: its entries stay as cpack wrote them")
  elseif(package MATCHES "\\.zip$")
    execute_process(COMMAND ${CPACK_VELLMARK_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/sorted_zip.py
                            ${package}
                    COMMAND_ERROR_IS_FATAL ANY)
  elseif(package MATCHES "\\.deb$")
    # After the 8 bytes of "!<arch>\n", each member: a header of 60 characters, its mode at 40 and
    # its size at 48, then its data, padded to an even length.
    file(SIZE ${package} size)
    set(at 8)
    while(at LESS size)
      file(READ ${package} header OFFSET ${at} LIMIT 60)
      string(SUBSTRING "${header}" 48 10 length)
      string(STRIP "${length}" length)
      math(EXPR mode_at "${at} + 40")
      execute_process(COMMAND printf "100644  "
                      COMMAND dd of=${package} bs=1 seek=${mode_at} conv=notrunc status=none
                      COMMAND_ERROR_IS_FATAL ANY)
      math(EXPR at "${at} + 60 + ${length} + ${length} % 2")
    endwhile()
  endif()
endforeach()
