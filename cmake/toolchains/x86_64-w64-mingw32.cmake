# Cross-builds Windows programs for 64-bit x86 (PE32+) with Debian's mingw-w64 tool chain.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
