// FindFirstFileW/FindNextFileW/FindClose. The folder is read once when the search starts;
// entries come in the order NTFS gives them (by upper-case name), after "." and ".." in
// folders other than a drive root.
#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "core/handles.h"
#include "core/unicode.h"
#include "files/attributes.h"
#include "files/host_errors.h"
#include "files/resolve.h"
#include "files/wildcard.h"
#include "win32/errors.h"
#include "win32/files.h"

namespace fs = std::filesystem;

namespace winlayer {
namespace {

// A finished result list with a cursor. The lock keeps two threads using one search handle from
// getting the same entry or corrupting the cursor.
class FindObject : public KernelObject {
 public:
  explicit FindObject(std::vector<WIN32_FIND_DATAW> entries) : entries_(std::move(entries)) {}
  bool Next(WIN32_FIND_DATAW* out) {
    std::lock_guard guard(lock_);
    if (next_ >= entries_.size()) return false;
    *out = entries_[next_++];
    return true;
  }

 private:
  std::mutex lock_;
  std::vector<WIN32_FIND_DATAW> entries_;
  size_t next_ = 0;
};

bool HasWildcard(std::wstring_view text) { return text.find_first_of(L"*?") != std::wstring_view::npos; }

WIN32_FIND_DATAW EntryOf(const std::wstring& name, const FileFacts& facts) {
  WIN32_FIND_DATAW data{};
  data.dwFileAttributes = facts.attributes;
  data.ftCreationTime = facts.created;
  data.ftLastAccessTime = facts.accessed;
  data.ftLastWriteTime = facts.written;
  data.nFileSizeHigh = static_cast<DWORD>(facts.size >> 32);
  data.nFileSizeLow = static_cast<DWORD>(facts.size & 0xFFFFFFFF);
  // For a link, dwReserved0 carries the reparse tag that goes with FILE_ATTRIBUTE_REPARSE_POINT.
  if (facts.isLink) data.dwReserved0 = IO_REPARSE_TAG_SYMLINK;
  // Longer names are cut so that the terminator still fits into the MAX_PATH array.
  size_t length = std::min(name.size(), static_cast<size_t>(MAX_PATH - 1));
  std::wmemcpy(data.cFileName, name.data(), length);
  data.cFileName[length] = 0;
  return data;
}

std::wstring UpperName(const std::wstring& name) {
  std::wstring upper = name;
  for (auto& c : upper) c = UpperChar(c);
  return upper;
}

// Reads the whole folder into a list, so later changes on disk do not affect a running search. A
// folder that cannot be read yields no entries from the iterator, and an error midway ends the
// listing with what was found.
std::vector<WIN32_FIND_DATAW> Collect(const fs::path& folder, std::wstring_view pattern, bool root) {
  std::vector<std::pair<std::wstring, WIN32_FIND_DATAW>> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::wstring name = FromUtf8(it->path().filename().string());
    if (!MatchesPattern(name, pattern)) continue;
    // An entry deleted since it was listed has no facts and is left out.
    if (auto facts = ReadFacts(it->path())) found.emplace_back(UpperName(name), EntryOf(name, *facts));
  }
  // Compares only the upper-case keys; the entries keep the spelling of their names.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<WIN32_FIND_DATAW> entries;
  if (!root) {
    for (const wchar_t* dot : {L".", L".."}) {
      // The dot entries must match the pattern too: "*.txt" lists neither. They are added before
      // the sorted names, so sorting cannot move them.
      if (!MatchesPattern(dot, pattern)) continue;
      fs::path of = std::wstring_view(dot) == L"." ? folder : folder.parent_path();
      if (auto facts = ReadFacts(of)) entries.push_back(EntryOf(dot, *facts));
    }
  }
  for (auto& [key, data] : found) entries.push_back(data);
  return entries;
}

}  // namespace
}  // namespace winlayer

HANDLE WINAPI FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
  using namespace winlayer;
  if (!lpFileName || !lpFindFileData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::wstring text(lpFileName);
  // "C:\data\*.txt" splits into the folder "C:\data\" and the pattern "*.txt". A bare name is
  // searched for in ".".
  size_t cut = text.find_last_of(L"\\/");
  std::wstring pattern = cut == std::wstring::npos ? text : text.substr(cut + 1);
  std::wstring folderText = cut == std::wstring::npos ? L"." : text.substr(0, cut + 1);
  if (cut == std::wstring::npos && text.size() >= 2 && text[1] == L':') {  // "C:name"
    folderText = text.substr(0, 2);
    pattern = text.substr(2);
  }
  // A name that ends in a separator, or is just "C:", leaves nothing to look for.
  if (pattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto folder = ResolveArgument(folderText.c_str());
  if (!folder) return INVALID_HANDLE_VALUE;
  std::error_code ec;
  // Checked before the search so that a missing folder gives ERROR_PATH_NOT_FOUND, while a folder
  // without a match gives ERROR_FILE_NOT_FOUND.
  if (!fs::is_directory(folder->host, ec)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::vector<WIN32_FIND_DATAW> entries;
  if (HasWildcard(pattern)) {
    entries = Collect(folder->host, pattern, folder->isRoot);
  } else if (auto single = ResolveArgument(text.c_str())) {
    // Without a wildcard one lookup replaces the folder walk. The reported name is taken from the
    // host path, not from the caller's text.
    auto facts = ReadFacts(single->host);
    if (facts && pattern != L"." && pattern != L"..")
      entries.push_back(EntryOf(FromUtf8(single->host.filename().string()), *facts));
  }
  if (entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto search = std::make_shared<FindObject>(std::move(entries));
  // Takes the first entry, so FindNextFileW goes on with the second. The list is not empty here,
  // so this succeeds.
  search->Next(lpFindFileData);
  SetLastError(ERROR_SUCCESS);
  return InsertHandle(search);
}

BOOL WINAPI FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
  auto search = winlayer::ReferenceHandleAs<winlayer::FindObject>(hFindFile);
  if (!search) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The cursor stays at the end, so further calls keep giving ERROR_NO_MORE_FILES.
  if (!search->Next(lpFindFileData)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI FindClose(HANDLE hFindFile) {
  // The type is tested before the removal, so a handle of another kind, such as an open file, is
  // refused and stays open.
  if (!winlayer::ReferenceHandleAs<winlayer::FindObject>(hFindFile) || !winlayer::RemoveHandle(hFindFile)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
