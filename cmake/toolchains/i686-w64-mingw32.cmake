# Cross-builds Windows programs for 32-bit x86 (PE32, the shipping form) with Debian's
# mingw-w64 tool chain.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
