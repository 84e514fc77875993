# Packs a client folder into the payload archive, the way the setup program expects it:
# 7z, LZMA2 with a 2^24-byte dictionary behind the BCJ x86 filter, solid. Repacks only
# when the folder's content changed since the last run (a manifest of names and hashes
# is kept beside the archive).
#   cmake -DSOURCE_DIR=<client folder> -DARCHIVE=<file.7z> -DSEVEN_ZIP=<7zz> -P pack_payload.cmake
foreach(var SOURCE_DIR ARCHIVE SEVEN_ZIP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "pack_payload.cmake: ${var} is not set")
  endif()
endforeach()
if(NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "The client folder ${SOURCE_DIR} does not exist")
endif()

file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
list(SORT entries)
if(NOT entries)
  message(FATAL_ERROR "The client folder ${SOURCE_DIR} is empty")
endif()
set(manifest "${SOURCE_DIR}\n")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${SOURCE_DIR}/${entry}")
    string(APPEND manifest "${entry}/\n")
  else()
    file(MD5 "${SOURCE_DIR}/${entry}" hash)
    string(APPEND manifest "${entry} ${hash}\n")
  endif()
endforeach()

set(manifest_file "${ARCHIVE}.manifest")
if(EXISTS "${ARCHIVE}" AND EXISTS "${manifest_file}")
  file(READ "${manifest_file}" previous)
  if(previous STREQUAL manifest)
    return()
  endif()
endif()

file(REMOVE "${ARCHIVE}" "${manifest_file}")
execute_process(
  COMMAND "${SEVEN_ZIP}" a -t7z -m0=BCJ -m1=LZMA2:d=24 -ms=on -bso0 -bsp0 "${ARCHIVE}" *
  WORKING_DIRECTORY "${SOURCE_DIR}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${ARCHIVE}")
  message(FATAL_ERROR "Packing ${SOURCE_DIR} into ${ARCHIVE} failed (7zz exit code ${result})")
endif()
file(WRITE "${manifest_file}" "${manifest}")
message(STATUS "Packed ${SOURCE_DIR} into ${ARCHIVE}")
