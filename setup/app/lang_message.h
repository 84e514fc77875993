// Message boxes of the setup program: text and caption from the language table.
#pragma once

#include "win32/api.h"

// A box without owner window, MB_OK, text = the language text of textKey ("#KEY"),
// caption = the language text of "#TEXT_TIP". A key the table lacks shows as empty text.
void ShowLangMessage(LPCWSTR textKey);
