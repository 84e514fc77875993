// The LZMA SDK's 7z decoder as product code sees it: the SDK's own headers (the archive
// reader, the LZMA2 decoder and branch filters for decoding a block piece by piece, and the
// SDK's file streams, which the fuzzer's archive listing opens by host path).
//
// Include it after "win32/api.h". On non-Windows hosts the SDK's 7zTypes.h defines its own
// stand-ins for a few Windows macros (error codes as errno values, FILE_ATTRIBUTE_*, TEXT,
// HRESULT); they are kept out of the translation unit so the layer's definitions stay.
#pragma once

#ifdef _WIN32
#include "7z.h"
#include "7zAlloc.h"
#include "7zCrc.h"
#include "7zFile.h"
#include "Bra.h"
#include "Lzma2Dec.h"
#else

#pragma push_macro("ERROR_INVALID_PARAMETER")
#pragma push_macro("ERROR_INVALID_FUNCTION")
#pragma push_macro("ERROR_ALREADY_EXISTS")
#pragma push_macro("ERROR_FILE_EXISTS")
#pragma push_macro("ERROR_PATH_NOT_FOUND")
#pragma push_macro("ERROR_FILE_NOT_FOUND")
#pragma push_macro("ERROR_DISK_FULL")
#pragma push_macro("ERROR_TOO_MANY_POSTS")
#pragma push_macro("ERROR_INVALID_REPARSE_DATA")
#pragma push_macro("ERROR_REPARSE_TAG_INVALID")
#pragma push_macro("E_OUTOFMEMORY")
#pragma push_macro("E_INVALIDARG")
#pragma push_macro("HRESULT_FROM_WIN32")
#pragma push_macro("TEXT")
#pragma push_macro("VOID")
#pragma push_macro("FILE_ATTRIBUTE_READONLY")
#pragma push_macro("FILE_ATTRIBUTE_HIDDEN")
#pragma push_macro("FILE_ATTRIBUTE_SYSTEM")
#pragma push_macro("FILE_ATTRIBUTE_DIRECTORY")
#pragma push_macro("FILE_ATTRIBUTE_ARCHIVE")
#pragma push_macro("FILE_ATTRIBUTE_DEVICE")
#pragma push_macro("FILE_ATTRIBUTE_NORMAL")
#pragma push_macro("FILE_ATTRIBUTE_TEMPORARY")
#pragma push_macro("FILE_ATTRIBUTE_SPARSE_FILE")
#pragma push_macro("FILE_ATTRIBUTE_REPARSE_POINT")
#pragma push_macro("FILE_ATTRIBUTE_COMPRESSED")
#pragma push_macro("FILE_ATTRIBUTE_OFFLINE")
#pragma push_macro("FILE_ATTRIBUTE_NOT_CONTENT_INDEXED")
#pragma push_macro("FILE_ATTRIBUTE_ENCRYPTED")
#undef ERROR_INVALID_PARAMETER
#undef ERROR_INVALID_FUNCTION
#undef ERROR_ALREADY_EXISTS
#undef ERROR_FILE_EXISTS
#undef ERROR_PATH_NOT_FOUND
#undef ERROR_FILE_NOT_FOUND
#undef ERROR_DISK_FULL
#undef ERROR_TOO_MANY_POSTS
#undef ERROR_INVALID_REPARSE_DATA
#undef ERROR_REPARSE_TAG_INVALID
#undef E_OUTOFMEMORY
#undef E_INVALIDARG
#undef HRESULT_FROM_WIN32
#undef TEXT
#undef VOID
#undef FILE_ATTRIBUTE_READONLY
#undef FILE_ATTRIBUTE_HIDDEN
#undef FILE_ATTRIBUTE_SYSTEM
#undef FILE_ATTRIBUTE_DIRECTORY
#undef FILE_ATTRIBUTE_ARCHIVE
#undef FILE_ATTRIBUTE_DEVICE
#undef FILE_ATTRIBUTE_NORMAL
#undef FILE_ATTRIBUTE_TEMPORARY
#undef FILE_ATTRIBUTE_SPARSE_FILE
#undef FILE_ATTRIBUTE_REPARSE_POINT
#undef FILE_ATTRIBUTE_COMPRESSED
#undef FILE_ATTRIBUTE_OFFLINE
#undef FILE_ATTRIBUTE_NOT_CONTENT_INDEXED
#undef FILE_ATTRIBUTE_ENCRYPTED

#include "7z.h"
#include "7zAlloc.h"
#include "7zCrc.h"
#include "7zFile.h"
#include "Bra.h"
#include "Lzma2Dec.h"

#undef ERROR_INVALID_PARAMETER
#undef ERROR_INVALID_FUNCTION
#undef ERROR_ALREADY_EXISTS
#undef ERROR_FILE_EXISTS
#undef ERROR_PATH_NOT_FOUND
#undef ERROR_FILE_NOT_FOUND
#undef ERROR_DISK_FULL
#undef ERROR_TOO_MANY_POSTS
#undef ERROR_INVALID_REPARSE_DATA
#undef ERROR_REPARSE_TAG_INVALID
#undef E_OUTOFMEMORY
#undef E_INVALIDARG
#undef HRESULT_FROM_WIN32
#undef TEXT
#undef VOID
#undef HRESULT
#undef FILE_ATTRIBUTE_READONLY
#undef FILE_ATTRIBUTE_HIDDEN
#undef FILE_ATTRIBUTE_SYSTEM
#undef FILE_ATTRIBUTE_DIRECTORY
#undef FILE_ATTRIBUTE_ARCHIVE
#undef FILE_ATTRIBUTE_DEVICE
#undef FILE_ATTRIBUTE_NORMAL
#undef FILE_ATTRIBUTE_TEMPORARY
#undef FILE_ATTRIBUTE_SPARSE_FILE
#undef FILE_ATTRIBUTE_REPARSE_POINT
#undef FILE_ATTRIBUTE_COMPRESSED
#undef FILE_ATTRIBUTE_OFFLINE
#undef FILE_ATTRIBUTE_NOT_CONTENT_INDEXED
#undef FILE_ATTRIBUTE_ENCRYPTED
#pragma pop_macro("ERROR_INVALID_PARAMETER")
#pragma pop_macro("ERROR_INVALID_FUNCTION")
#pragma pop_macro("ERROR_ALREADY_EXISTS")
#pragma pop_macro("ERROR_FILE_EXISTS")
#pragma pop_macro("ERROR_PATH_NOT_FOUND")
#pragma pop_macro("ERROR_FILE_NOT_FOUND")
#pragma pop_macro("ERROR_DISK_FULL")
#pragma pop_macro("ERROR_TOO_MANY_POSTS")
#pragma pop_macro("ERROR_INVALID_REPARSE_DATA")
#pragma pop_macro("ERROR_REPARSE_TAG_INVALID")
#pragma pop_macro("E_OUTOFMEMORY")
#pragma pop_macro("E_INVALIDARG")
#pragma pop_macro("HRESULT_FROM_WIN32")
#pragma pop_macro("TEXT")
#pragma pop_macro("VOID")
#pragma pop_macro("FILE_ATTRIBUTE_READONLY")
#pragma pop_macro("FILE_ATTRIBUTE_HIDDEN")
#pragma pop_macro("FILE_ATTRIBUTE_SYSTEM")
#pragma pop_macro("FILE_ATTRIBUTE_DIRECTORY")
#pragma pop_macro("FILE_ATTRIBUTE_ARCHIVE")
#pragma pop_macro("FILE_ATTRIBUTE_DEVICE")
#pragma pop_macro("FILE_ATTRIBUTE_NORMAL")
#pragma pop_macro("FILE_ATTRIBUTE_TEMPORARY")
#pragma pop_macro("FILE_ATTRIBUTE_SPARSE_FILE")
#pragma pop_macro("FILE_ATTRIBUTE_REPARSE_POINT")
#pragma pop_macro("FILE_ATTRIBUTE_COMPRESSED")
#pragma pop_macro("FILE_ATTRIBUTE_OFFLINE")
#pragma pop_macro("FILE_ATTRIBUTE_NOT_CONTENT_INDEXED")
#pragma pop_macro("FILE_ATTRIBUTE_ENCRYPTED")

#endif

// The allocator the archive reader and the decoders take: the SDK's own malloc pair.
inline ISzAlloc g_szAlloc = {SzAlloc, SzFree};
