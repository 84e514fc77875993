# The LZMA SDK's 7z decoder as a static library `lzmasdk`, compiled from the C sources that
# scripts/bootstrap fetches into ${LZMA_SDK_DIR}. Only the decoder side is built: archive
# reading, LZMA/LZMA2, the branch filters (BCJ x86, BCJ2, ARM, IA64), Delta and the CRC.
# The SDK is third-party code: it is compiled with its own defaults, not our warning flags.

set(LZMA_SDK_C_DIR ${LZMA_SDK_DIR}/C)
if(NOT EXISTS ${LZMA_SDK_C_DIR}/7zDec.c)
  message(FATAL_ERROR
    "The LZMA SDK sources are missing (looked for ${LZMA_SDK_C_DIR}/7zDec.c).\n"
    "Run scripts/bootstrap to fetch them, or set LZMA_SDK_DIR to an SDK tree holding C/.")
endif()

set(LZMA_SDK_DECODER_SOURCES
  7zAlloc.c 7zArcIn.c 7zBuf.c 7zBuf2.c 7zCrc.c 7zCrcOpt.c 7zDec.c 7zFile.c 7zStream.c
  Bcj2.c Bra.c Bra86.c BraIA64.c CpuArch.c Delta.c Lzma2Dec.c LzmaDec.c)
list(TRANSFORM LZMA_SDK_DECODER_SOURCES PREPEND ${LZMA_SDK_C_DIR}/)

add_library(lzmasdk STATIC ${LZMA_SDK_DECODER_SOURCES})
target_include_directories(lzmasdk SYSTEM PUBLIC ${LZMA_SDK_C_DIR})
target_compile_definitions(lzmasdk PRIVATE Z7_EXTRACT_ONLY)
set_target_properties(lzmasdk PROPERTIES C_STANDARD 11 C_EXTENSIONS ON)

# On this host the Windows side of the SDK's file interface comes from platform/lzma.
# The top-level list does not name that folder, so it joins the build here.
if(NOT WIN32)
  add_subdirectory(${CMAKE_SOURCE_DIR}/platform/lzma ${CMAKE_BINARY_DIR}/platform/lzma)
endif()
