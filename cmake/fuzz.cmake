# CORVEXA_FUZZ: the libFuzzer targets of fuzz/. Every target of the project is compiled with
# libFuzzer's coverage instrumentation (-fsanitize=fuzzer-no-link); only the fuzz programs
# link the fuzzer's main. Meant to be switched on in a Clang build that also uses the address
# and undefined-behaviour sanitizers, whose runtimes carry the coverage hooks the other
# programs of the build need.
option(CORVEXA_FUZZ "Build the libFuzzer targets in fuzz/ (Clang only)" OFF)
if(CORVEXA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "CORVEXA_FUZZ needs Clang (configure with CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
endif()
