// FindResourceW, FindResourceExW, SizeofResource, LoadResource, LockResource, FreeResource
// over the tables win32_embed_resources builds into programs.
#include <cwchar>
#include <vector>

#include "core/machine.h"
#include "core/unicode.h"
#include "resources/resource_modules.h"
#include "win32/errors.h"
#include "win32/resources.h"

namespace {

using winlayer::EmbeddedResource;

// An entry is known either by a string name or, when name is null, by its number. The
// IS_INTRESOURCE test has to come first, because such a pointer is only a small integer and
// reading wanted[0] through it would crash.
bool SameName(const wchar_t* name, WORD id, LPCWSTR wanted) {
  if (IS_INTRESOURCE(wanted)) return !name && id == static_cast<WORD>(reinterpret_cast<ULONG_PTR>(wanted));
  // "#12" is the text form of the number 12 and matches the same entries as MAKEINTRESOURCE(12).
  if (wanted[0] == L'#') return !name && id == static_cast<WORD>(std::wcstoul(wanted + 1, nullptr, 10));
  return name && winlayer::EqualNoCase(name, wanted);
}

HMODULE ModuleOrMain(HMODULE module) { return module ? module : winlayer::MainModule(); }

// The candidates of one type and name, or null with the Windows error set.
std::vector<const EmbeddedResource*> Candidates(HMODULE module, LPCWSTR type, LPCWSTR name) {
  bool typeFound = false;
  std::vector<const EmbeddedResource*> found;
  for (const EmbeddedResource* candidate : winlayer::ResourcesOf(ModuleOrMain(module))) {
    const EmbeddedResource& entry = *candidate;
    if (!SameName(entry.typeName, entry.typeId, type)) continue;
    typeFound = true;
    if (SameName(entry.name, entry.nameId, name)) found.push_back(&entry);
  }
  // typeFound lets the error say whether the type is absent or only the name within it.
  if (found.empty()) SetLastError(typeFound ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return found;
}

const EmbeddedResource* ByLanguage(const std::vector<const EmbeddedResource*>& found, WORD language) {
  for (const auto* entry : found)
    if (entry->language == language) return entry;
  return nullptr;
}

// The handle is the address of the table entry itself, so SizeofResource and LoadResource cast it
// back without a lookup.
HRSRC Handle(const EmbeddedResource* entry) { return reinterpret_cast<HRSRC>(const_cast<EmbeddedResource*>(entry)); }

}  // namespace

HRSRC WINAPI FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage) {
  // Null must be refused here, since SameName would take it for the number 0.
  if (!lpType || !lpName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto found = Candidates(hModule, lpType, lpName);
  if (found.empty()) return nullptr;
  // An explicit language must match exactly; only the neutral one goes through the fallbacks
  // below.
  if (wLanguage != MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)) {
    const EmbeddedResource* exact = ByLanguage(found, wLanguage);
    if (!exact) SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
    return Handle(exact);
  }
  LANGID ui = winlayer::CurrentMachine().uiLanguage;
  // With UI language 0x0C07 the order is 0, 0x0C07, 0x0007 and 0x0409, then an entry with primary
  // language 7 such as 0x0407, and last the first candidate. A neutral search that has candidates
  // therefore cannot fail.
  for (WORD language : {static_cast<WORD>(0), static_cast<WORD>(ui), static_cast<WORD>(PRIMARYLANGID(ui)),
                        static_cast<WORD>(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US))})
    if (const EmbeddedResource* entry = ByLanguage(found, language)) return Handle(entry);
  for (const auto* entry : found)
    if (PRIMARYLANGID(entry->language) == PRIMARYLANGID(ui)) return Handle(entry);
  return Handle(found.front());
}

HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  return FindResourceExW(hModule, lpType, lpName, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
}

DWORD WINAPI SizeofResource(HMODULE, HRSRC hResInfo) {
  if (!hResInfo) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return 0;
  }
  auto* entry = reinterpret_cast<const EmbeddedResource*>(hResInfo);
  return static_cast<DWORD>(entry->end - entry->begin);
}

HGLOBAL WINAPI LoadResource(HMODULE, HRSRC hResInfo) {
  if (!hResInfo) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  auto* entry = reinterpret_cast<const EmbeddedResource*>(hResInfo);
  return const_cast<unsigned char*>(entry->begin);
}

LPVOID WINAPI LockResource(HGLOBAL hResData) { return hResData; }

// LoadResource hands out the embedded bytes themselves, so there is nothing to release. FALSE is
// this function's success value on Windows.
BOOL WINAPI FreeResource(HGLOBAL) { return FALSE; }
