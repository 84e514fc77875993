// printf-style formatting with the Microsoft runtime's rules: in a wide format %s and %c are
// wide and %S/%hs/%hc narrow; in a narrow format the other way round; l is 32 bits as on
// Windows; I64/ll 64 bits; I and z pointer-sized; %p upper-case hex of pointer width; a
// null string prints "(null)". Narrow text in a wide result (and the reverse) goes through
// the ANSI code page. The engine behind wsprintfW, swprintf_s, _snwprintf_s, StringCchPrintfW.
#pragma once

#include <cstdarg>
#include <string>

namespace winlayer {

std::wstring FormatWide(const wchar_t* format, va_list args);
std::string FormatNarrow(const char* format, va_list args);

}  // namespace winlayer
