# Packs a client folder into the payload archive, the way the setup program expects it:
# 7z, LZMA2 with a 2^24-byte dictionary behind the BCJ x86 filter, in solid blocks of at most
# 64 MiB of input each, so that the setup can decode several blocks at once. Repacks only
# when the folder's content, the time or the switches changed since the last run (a manifest
# of names and hashes is kept beside the archive).
#
# The same folder gives the same archive on any machine: every entry carries the time given
# (SOURCE_DATE_EPOCH) and no attributes (neither the umask nor the host's modes reach it;
# Windows gives the extracted files its defaults), 7-Zip lists entries by name, and two
# compression threads split the work the same way whatever the number of cores.
#   cmake -DSOURCE_DIR=<client folder> -DARCHIVE=<file.7z> -DSEVEN_ZIP=<7zz>
#         -DSOURCE_DATE_EPOCH=<seconds> -P pack_payload.cmake
foreach(var SOURCE_DIR ARCHIVE SEVEN_ZIP SOURCE_DATE_EPOCH)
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
# Fixed switches, so that the same folder always packs the same way: the coders, blocks of
# at most 64 MiB, two compression threads, no attributes.
set(switches -t7z -m0=BCJ -m1=LZMA2:d=24 -ms=64m -mmt=2 -mtr=off)
set(manifest "${SOURCE_DIR} ${SOURCE_DATE_EPOCH} ${switches}\n")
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

# A copy whose entries all carry the time given (links followed, as 7-Zip follows them).
set(stage "${ARCHIVE}.stage")
file(REMOVE "${ARCHIVE}" "${manifest_file}")
file(REMOVE_RECURSE "${stage}")
execute_process(COMMAND cp -R -L "${SOURCE_DIR}/." "${stage}" RESULT_VARIABLE copied)
if(copied EQUAL 0)
  execute_process(COMMAND find "${stage}" -exec touch -d "@${SOURCE_DATE_EPOCH}" {} + RESULT_VARIABLE copied)
endif()
if(NOT copied EQUAL 0)
  file(REMOVE_RECURSE "${stage}")
  message(FATAL_ERROR "Cannot stage ${SOURCE_DIR} for packing into ${ARCHIVE}")
endif()
execute_process(
  COMMAND "${SEVEN_ZIP}" a ${switches} -bso0 -bsp0 "${ARCHIVE}" *
  WORKING_DIRECTORY "${stage}"
  RESULT_VARIABLE result)
file(REMOVE_RECURSE "${stage}")
if(NOT result EQUAL 0)
  file(REMOVE "${ARCHIVE}")
  message(FATAL_ERROR "Packing ${SOURCE_DIR} into ${ARCHIVE} failed (7zz exit code ${result})")
endif()
file(WRITE "${manifest_file}" "${manifest}")
message(STATUS "Packed ${SOURCE_DIR} into ${ARCHIVE}")
