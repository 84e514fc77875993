/*
 * A label that wraps its text unless an attribute turns that off.
 */
#include "skinui/text.h"

CTextUI::CTextUI() { ApplyAttribute("wrap", "true"); }

LPCWSTR CTextUI::GetClass() const { return L"TextUI"; }
