/*
 * Supplies the license text, either from the program's resources or from a file beside the
 * program. Both functions choose the language through IsChineseUiLanguage.
 */
#include "app/license.h"

#include <cstring>

#include "app/text_files.h"
#include "install/product.h"
#include "support/resource_helpers.h"

namespace {
const WORD kLicenseEnId = 134;
const WORD kLicenseId = 135;
}  // namespace

std::wstring BuiltInLicenseText() {
  HMODULE module = GetModuleHandleW(nullptr);
  DWORD size = 0;
  if (IsChineseUiLanguage()) {
    // The size is in bytes and the text in two-byte units, hence the halving.
    const auto* data = static_cast<const BYTE*>(LoadResourceData(module, kLicenseId, L"License", &size));
    return data ? Utf16LeToWide(data, size / 2) : std::wstring();
  }
  const auto* data = static_cast<const char*>(LoadResourceData(module, kLicenseEnId, L"License_en", &size));
  if (data == nullptr || size == 0) return std::wstring();
  // The size was checked for zero above, so size - 1 cannot wrap. Five bytes give at most four
  // characters, fewer if a null comes earlier.
  return Utf8ToWide(std::string(data, strnlen(data, size - 1)));
}

bool ReadLicenseFile(std::wstring& text) {
  WCHAR program[MAX_PATH] = {};
  WCHAR file[MAX_PATH] = {};
  const bool chinese = IsChineseUiLanguage();
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  // "<program>\..\license.txt" canonicalised: the file in the program's folder.
  if (PathCombineW(file, program, chinese ? L"..\\license.txt" : L"..\\license_en.txt") == nullptr) return false;
  if (!PathFileExistsW(file)) return false;
  text = chinese ? ReadUnicodeTextFile(file) : Utf8ToWide(ReadUtf8TextFile(file));
  return true;
}
