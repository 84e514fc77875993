# The one time written into what the build makes (the programs' PE headers, archive entries,
# Qt resource trees), so that two builds of one commit give the same bytes:
# SOURCE_DATE_EPOCH from the environment, else the time of the commit checked out.
#
# Sets CORVEXA_SOURCE_DATE_EPOCH (seconds since 1970, UTC) and SOURCE_DATE_STAMP, a file
# holding it that is rewritten only when the time changes: what writes the time depends on
# it, so a new time rebuilds what carries the old one.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(CORVEXA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE CORVEXA_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
  endif()
endif()
if(NOT CORVEXA_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "No build time: set SOURCE_DATE_EPOCH to seconds since 1970 (UTC) "
                      "where ${CMAKE_SOURCE_DIR} is no git checkout")
endif()
set(SOURCE_DATE_STAMP ${CMAKE_BINARY_DIR}/source_date_epoch)
file(WRITE ${SOURCE_DATE_STAMP}.new "${CORVEXA_SOURCE_DATE_EPOCH}\n")
configure_file(${SOURCE_DATE_STAMP}.new ${SOURCE_DATE_STAMP} COPYONLY)
