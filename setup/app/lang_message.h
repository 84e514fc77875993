// Message boxes and formatted texts of the setup program, from the language table.
#pragma once

#include <initializer_list>
#include <string>

#include "win32/api.h"

// The language text of "#KEY"; empty when the table lacks it.
std::wstring LangText(LPCWSTR key);

// The language text of "#KEY" with each "%s" replaced by the next of args, in order; a
// "%s" beyond the last argument stays as it is.
std::wstring FormatLangText(LPCWSTR key, std::initializer_list<std::wstring> args);

// MessageBoxW with owner, the given text, the language text of captionKey as caption and
// the given buttons; returns the button chosen.
int ShowLangMessageBox(HWND owner, const std::wstring& text, LPCWSTR captionKey, UINT type);

// A box without owner window, MB_OK, text = the language text of textKey ("#KEY"),
// caption = the language text of "#TEXT_TIP". A key the table lacks shows as empty text.
void ShowLangMessage(LPCWSTR textKey);
