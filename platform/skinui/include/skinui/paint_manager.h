// CPaintManagerUI: the process-wide skin source (a zip in a module resource and its
// language table).
//
// Call order at start-up: SetInstance, LoadResourceZip, SetLangXmlInZip, SetDefLang;
// then GetLangText from any thread.
#pragma once

#include <string>

#include "win32/api.h"

class CPaintManagerUI {
 public:
  // The module whose resources hold the skin zip.
  static void SetInstance(HINSTANCE instance);
  static HINSTANCE GetInstance();

  // Registers the zip held in resource (name, type) of that module as the source of every
  // skin file. False when the resource is missing or is not a readable zip.
  static bool LoadResourceZip(LPCWSTR name, LPCWSTR type);
  static bool LoadResourceZip(UINT id, LPCWSTR type);

  // Loads the language table from a file of the registered zip. False (and no table) when
  // the file is missing, is not XML, or its root is not named "language".
  static bool SetLangXmlInZip(LPCWSTR fileName);
  // Chooses the table's section by language name ("zh_cn", "en_us"). False, with the
  // previous choice kept, when the table has no such section.
  static bool SetDefLang(LPCWSTR language);
  // The text of "#KEY" (key compared ignoring case). False, leaving `out` unchanged, for a
  // text without "#", or when no table, section or item supplies it.
  static bool GetLangText(LPCWSTR key, std::wstring& out);
};
