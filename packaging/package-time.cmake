# Read by cpack before it makes each package. CPack stamps every file and
# archive member with SOURCE_DATE_EPOCH when that is set; unless the caller
# set it, take the time of the last commit.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(
    COMMAND git -C ${CPACK_COUPLET_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status ERROR_QUIET)
  if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  else()
    message(WARNING "No commit in ${CPACK_COUPLET_SOURCE_DIR}, and "
            "SOURCE_DATE_EPOCH is not set: the packages carry today's time")
  endif()
endif()
