// The shell link object: IShellLinkW over a LinkData, IPersistFile over .lnk files.
#include "shelllink/shell_link.h"

#include <cstring>
#include <filesystem>
#include <new>

#include "com/ref_counted.h"
#include "core/paths.h"
#include "core/unicode.h"
#include "shelllink/id_list.h"
#include "shelllink/link_file_io.h"
#include "shelllink/link_format.h"
#include "shelllink/short_name.h"
#include "shelllink/target_facts.h"
#include "win32/shelllink.h"

namespace winlayer {
namespace {

// Copies `text` into a caller's buffer of `cch` characters, cut to fit.
HRESULT CopyOut(const std::wstring& text, LPWSTR buffer, int cch) {
  if (!buffer || cch <= 0) return E_INVALIDARG;
  size_t length = std::min(text.size(), size_t(cch) - 1);
  std::wmemcpy(buffer, text.data(), length);
  buffer[length] = L'\0';
  return S_OK;
}

LPWSTR TaskMemCopy(const std::wstring& text) {
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(WCHAR)));
  if (copy) std::wmemcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// A Windows path written the canonical way, with the names of existing folders and files
// as they are spelled on disk; the text as given when it is no drive path.
std::wstring Canonical(const std::wstring& path) {
  auto parsed = ParseWindowsPath(path);
  if (!parsed || !parsed->drive) return path;
  WinPath walked{parsed->drive, {}};
  for (const auto& part : parsed->components) {
    walked.components.push_back(part);
    auto host = HostPath(walked);
    std::error_code ec;
    if (host && std::filesystem::exists(*host, ec)) walked.components.back() = FromUtf8(host->filename().string());
  }
  return FormatWindowsPath(walked);
}

// The 8.3 form of every component of an existing path.
std::wstring ShortPath(const std::wstring& path) {
  auto parsed = ParseWindowsPath(path);
  if (!parsed) return path;
  WinPath walked{parsed->drive, {}};
  std::vector<std::wstring> shortParts;
  for (const auto& part : parsed->components) {
    auto folder = HostPath(walked);
    shortParts.push_back(folder ? ShortName(*folder, part) : part);
    walked.components.push_back(part);
  }
  return FormatWindowsPath({parsed->drive, shortParts});
}

void FillFindData(const std::wstring& target, WIN32_FIND_DATAW* data) {
  *data = WIN32_FIND_DATAW{};
  TargetFacts facts = FactsOf(target);
  data->dwFileAttributes = facts.attributes;
  data->ftCreationTime = facts.created;
  data->ftLastAccessTime = facts.accessed;
  data->ftLastWriteTime = facts.written;
  data->nFileSizeHigh = static_cast<DWORD>(facts.size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(facts.size);
  auto parsed = ParseWindowsPath(target);
  if (!parsed || parsed->components.empty()) return;
  CopyOut(parsed->components.back(), data->cFileName, MAX_PATH);
  std::wstring shortName = ShortPath(target);
  shortName = shortName.substr(shortName.rfind(L'\\') + 1);
  if (shortName != parsed->components.back()) CopyOut(shortName, data->cAlternateFileName, 14);
}

class ShellLink final : public RefCounted<IShellLinkW, IPersistFile> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IShellLinkW) *ppv = static_cast<IShellLinkW*>(this);
    else if (riid == IID_IPersistFile || riid == IID_IPersist) *ppv = static_cast<IPersistFile*>(this);
    else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }

  // IShellLinkW
  HRESULT STDMETHODCALLTYPE GetPath(LPWSTR pszFile, int cch, WIN32_FIND_DATAW* pfd, DWORD fFlags) override {
    std::wstring path = (fFlags & SLGP_SHORTPATH) && !link_.target.empty() ? ShortPath(link_.target) : link_.target;
    HRESULT hr = CopyOut(path, pszFile, cch);
    if (FAILED(hr)) return hr;
    if (pfd) FillFindData(link_.target, pfd);
    return link_.target.empty() ? S_FALSE : S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetIDList(PIDLIST_ABSOLUTE* ppidl) override {
    if (!ppidl) return E_INVALIDARG;
    *ppidl = nullptr;
    auto parsed = link_.target.empty() ? std::nullopt : ParseWindowsPath(link_.target);
    Bytes list = parsed ? IdListForPath(*parsed) : link_.idList;
    if (list.empty()) return S_FALSE;
    void* copy = CoTaskMemAlloc(list.size());
    if (!copy) return E_OUTOFMEMORY;
    std::memcpy(copy, list.data(), list.size());
    *ppidl = static_cast<PIDLIST_ABSOLUTE>(copy);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetIDList(PCIDLIST_ABSOLUTE pidl) override {
    if (!pidl) return E_INVALIDARG;
    auto* bytes = reinterpret_cast<const BYTE*>(pidl);
    size_t length = IdListLength(bytes);
    auto path = PathOfIdList(bytes, length);
    link_.target = path ? *path : std::wstring();
    link_.idList = path ? Bytes() : Bytes(bytes, bytes + length);
    return Changed();
  }
  HRESULT STDMETHODCALLTYPE GetDescription(LPWSTR pszName, int cch) override {
    return CopyOut(link_.description, pszName, cch);
  }
  HRESULT STDMETHODCALLTYPE SetDescription(LPCWSTR pszName) override { return SetText(link_.description, pszName); }
  HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPWSTR pszDir, int cch) override {
    return CopyOut(link_.workingDirectory, pszDir, cch);
  }
  HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCWSTR pszDir) override {
    return SetText(link_.workingDirectory, pszDir);
  }
  HRESULT STDMETHODCALLTYPE GetArguments(LPWSTR pszArgs, int cch) override {
    return CopyOut(link_.arguments, pszArgs, cch);
  }
  HRESULT STDMETHODCALLTYPE SetArguments(LPCWSTR pszArgs) override { return SetText(link_.arguments, pszArgs); }
  HRESULT STDMETHODCALLTYPE GetHotkey(WORD* pwHotkey) override {
    if (!pwHotkey) return E_INVALIDARG;
    *pwHotkey = link_.hotkey;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetHotkey(WORD wHotkey) override {
    link_.hotkey = wHotkey;
    return Changed();
  }
  HRESULT STDMETHODCALLTYPE GetShowCmd(int* piShowCmd) override {
    if (!piShowCmd) return E_INVALIDARG;
    *piShowCmd = link_.showCommand;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetShowCmd(int iShowCmd) override {
    link_.showCommand = iShowCmd;
    return Changed();
  }
  HRESULT STDMETHODCALLTYPE GetIconLocation(LPWSTR pszIconPath, int cch, int* piIcon) override {
    if (!piIcon) return E_INVALIDARG;
    *piIcon = link_.iconIndex;
    return CopyOut(link_.iconLocation, pszIconPath, cch);
  }
  HRESULT STDMETHODCALLTYPE SetIconLocation(LPCWSTR pszIconPath, int iIcon) override {
    link_.iconIndex = iIcon;
    return SetText(link_.iconLocation, pszIconPath);
  }
  HRESULT STDMETHODCALLTYPE SetRelativePath(LPCWSTR pszPathRel, DWORD) override {
    return SetText(relativeTo_, pszPathRel);
  }
  HRESULT STDMETHODCALLTYPE Resolve(HWND, DWORD) override {
    if (link_.target.empty()) return S_FALSE;
    return GetFileAttributesW(link_.target.c_str()) != INVALID_FILE_ATTRIBUTES ? S_OK
                                                                                : HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
  HRESULT STDMETHODCALLTYPE SetPath(LPCWSTR pszFile) override {
    if (!pszFile) return E_INVALIDARG;
    link_.target = *pszFile ? Canonical(pszFile) : std::wstring();
    link_.idList.clear();
    return Changed();
  }

  // IPersistFile
  HRESULT STDMETHODCALLTYPE GetClassID(CLSID* pClassID) override {
    if (!pClassID) return E_INVALIDARG;
    *pClassID = CLSID_ShellLink;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
  HRESULT STDMETHODCALLTYPE Load(LPCOLESTR pszFileName, DWORD) override {
    if (!pszFileName) return E_INVALIDARG;
    Bytes bytes;
    HRESULT hr = ReadWholeFile(pszFileName, bytes);
    if (FAILED(hr)) return hr;
    auto loaded = DecodeLink(bytes);
    if (!loaded) return E_FAIL;
    link_ = *loaded;
    file_ = Canonical(pszFileName);
    dirty_ = false;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Save(LPCOLESTR pszFileName, BOOL fRemember) override {
    std::wstring path = pszFileName ? Canonical(pszFileName) : file_;
    if (path.empty()) return E_INVALIDARG;
    HRESULT hr = WriteWholeFile(path, EncodeLink(link_, relativeTo_.empty() ? path : Canonical(relativeTo_)));
    if (FAILED(hr)) return hr;
    if (fRemember || !pszFileName) {
      file_ = path;
      dirty_ = false;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SaveCompleted(LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR* ppszFileName) override {
    if (!ppszFileName) return E_INVALIDARG;
    *ppszFileName = TaskMemCopy(file_.empty() ? L"*.lnk" : file_);
    if (!*ppszFileName) return E_OUTOFMEMORY;
    return file_.empty() ? S_FALSE : S_OK;
  }

 private:
  HRESULT Changed() {
    dirty_ = true;
    return S_OK;
  }
  HRESULT SetText(std::wstring& field, LPCWSTR text) {
    if (!text) return E_INVALIDARG;
    field = text;
    return Changed();
  }

  LinkData link_;
  std::wstring file_;        // the current file (Load, or Save with remember)
  std::wstring relativeTo_;  // SetRelativePath's file
  bool dirty_ = false;
};

}  // namespace

HRESULT CreateShellLink(REFIID riid, void** ppv) {
  auto* link = new (std::nothrow) ShellLink();
  if (!link) return E_OUTOFMEMORY;
  return HandOut(link, riid, ppv);
}

}  // namespace winlayer
