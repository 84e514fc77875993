/*
 * Loads INI files through the layer's own file functions into an IniDocument and saves edits back.
 * ReadProfile opens, decodes and closes; EditProfile keeps one handle open from the read to the
 * write, so under the sharing mode used no other writer can slip in between. The encoding found by
 * Decode is handed to Encode, so a file keeps the one it had.
 */
#include "profile/ini_file.h"

#include <chrono>
#include <string>
#include <thread>

#include "core/unicode.h"
#include "text/codepage.h"
#include "win32/errors.h"
#include "win32/files.h"
#include "win32/handles.h"
#include "win32/text.h"

namespace winlayer {
namespace {

constexpr char kUtf16Bom[] = "\xFF\xFE";

// Opens the file, waiting out a short sharing conflict with another writer.
HANDLE OpenProfile(const std::wstring& path, DWORD access, DWORD disposition) {
  for (int attempt = 0;; ++attempt) {
    HANDLE file = CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Only a sharing conflict is retried: 200 waits of 10 ms, about two seconds, before the error
    // goes to the caller.
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION || attempt == 200) return file;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool ReadAll(HANDLE file, std::string* bytes) {
  char buffer[65536];
  DWORD read = 0;
  bytes->clear();
  while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) bytes->append(buffer, read);
  return true;
}

std::wstring Decode(const std::string& bytes, bool* utf16) {
  *utf16 = bytes.size() >= 2 && bytes.compare(0, 2, kUtf16Bom) == 0;
  // The mark is cut off here and put back by Encode; left in, it would become part of the first
  // line and hide a header there.
  if (*utf16) return FromUtf16Bytes(bytes.substr(2));
  return FromCodePage(bytes, CP_ACP);
}

std::string Encode(const std::wstring& text, bool utf16) {
  if (utf16) return std::string(kUtf16Bom) + ToUtf16Bytes(text);
  return ToCodePage(text, CP_ACP);
}

}  // namespace

std::wstring ProfilePath(LPCWSTR fileName) {
  std::wstring name = fileName ? fileName : L"win.ini";
  // "app.ini" becomes "C:\Windows\app.ini"; a name with a separator or a colon is used unchanged.
  if (name.find_first_of(L"\\/:") == std::wstring::npos) return L"C:\\Windows\\" + name;
  return name;
}

std::optional<IniDocument> ReadProfile(const std::wstring& path) {
  HANDLE file = OpenProfile(path, GENERIC_READ, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  ReadAll(file, &bytes);
  CloseHandle(file);
  bool utf16 = false;
  return IniDocument(Decode(bytes, &utf16));
}

BOOL EditProfile(const std::wstring& path, bool create, const std::function<bool(IniDocument&)>& edit) {
  HANDLE file = OpenProfile(path, GENERIC_READ | GENERIC_WRITE, create ? OPEN_ALWAYS : OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  std::string bytes;
  ReadAll(file, &bytes);
  bool utf16 = false;
  IniDocument document(Decode(bytes, &utf16));
  BOOL ok = TRUE;
  // When the callback returns false the file is not rewritten, and the call still succeeds.
  if (edit(document)) {
    std::string out = Encode(document.Text(), utf16);
    DWORD written = 0;
    // Reading left the position at the end, so it goes back to 0 first. SetEndOfFile then cuts the
    // old tail: without it, 80 new bytes over 100 old ones would leave 20 stale bytes behind.
    ok = SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0 &&
         WriteFile(file, out.data(), static_cast<DWORD>(out.size()), &written, nullptr) && SetEndOfFile(file);
  }
  // Saved before CloseHandle, which may change the last error.
  DWORD error = ok ? ERROR_SUCCESS : GetLastError();
  CloseHandle(file);
  SetLastError(error);
  return ok;
}

}  // namespace winlayer
