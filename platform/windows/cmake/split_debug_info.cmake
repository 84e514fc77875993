# Moves a linked program's or library's debug information into a file of its own:
# debug/<path below bin>.debug in the build folder (objcopy --only-keep-debug). The program
# is stripped and keeps a debug link to that file (its name and CRC), by which a debugger
# finds it once it lies beside the program. objcopy writes the PE header anew, with the
# build's time, as the linker does.
#   cmake -DOBJCOPY=<objcopy> -DBIN_DIR=<bin> -DDEBUG_DIR=<debug> -DSOURCE_DATE_EPOCH=<seconds>
#         -DPROGRAM=<file below bin> -P split_debug_info.cmake
foreach(var OBJCOPY BIN_DIR DEBUG_DIR SOURCE_DATE_EPOCH PROGRAM)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "split_debug_info.cmake: ${var} is not set")
  endif()
endforeach()
get_filename_component(program "${PROGRAM}" ABSOLUTE)
file(RELATIVE_PATH relative "${BIN_DIR}" "${program}")
set(debug_file "${DEBUG_DIR}/${relative}.debug")
get_filename_component(debug_folder "${debug_file}" DIRECTORY)
file(MAKE_DIRECTORY "${debug_folder}")
set(ENV{SOURCE_DATE_EPOCH} "${SOURCE_DATE_EPOCH}")
execute_process(COMMAND "${OBJCOPY}" --only-keep-debug "${program}" "${debug_file}"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${OBJCOPY}" --strip-all "--add-gnu-debuglink=${debug_file}" "${program}"
                COMMAND_ERROR_IS_FATAL ANY)
