// Texts of the agreement: UTF-8 and UTF-16LE bytes to wide strings, and the two readers of
// the replacement files beside the program. A byte-order mark stays as U+FEFF.
#pragma once

#include <string>

#include "win32/api.h"

std::wstring Utf8ToWide(const std::string& bytes);
// `units` UTF-16 code units, little-endian, surrogate pairs joined where wchar_t is 32 bits.
std::wstring Utf16LeToWide(const BYTE* bytes, size_t units);

// The file, opened for reading without sharing, as UTF-16LE text without its last two
// bytes; empty when it cannot be opened or holds fewer than two bytes.
std::wstring ReadUnicodeTextFile(LPCWSTR path);
// Every byte of the file; empty when it cannot be opened.
std::string ReadUtf8TextFile(LPCWSTR path);
