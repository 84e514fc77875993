// The process-wide skin source behind CPaintManagerUI's static functions.
#include <span>

#include "resources/skin_store.h"
#include "skinui/paint_manager.h"

// Forwards the static resource and language calls to the one shared SkinStore, turning null names
// into false on the language calls. The module is set first, because the zip resource is looked up
// in it; the zip comes next, because the language table is read from it, and a language can be
// picked only once that table is loaded.
void CPaintManagerUI::SetInstance(HINSTANCE instance) { skinui::SkinStore::Get().SetModule(instance); }

HINSTANCE CPaintManagerUI::GetInstance() { return skinui::SkinStore::Get().Module(); }

// Resource memory stays mapped for the module's lifetime, so the zip reads it in place.
bool CPaintManagerUI::LoadResourceZip(LPCWSTR name, LPCWSTR type) {
  HINSTANCE module = GetInstance();
  HRSRC found = FindResourceW(module, name, type);
  if (!found) return false;
  HGLOBAL loaded = LoadResource(module, found);
  DWORD size = SizeofResource(module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return false;
  return skinui::SkinStore::Get().UseZip(std::span(static_cast<const uint8_t*>(bytes), size));
}

// The numeric id travels inside the pointer argument, as Win32 resource calls expect.
bool CPaintManagerUI::LoadResourceZip(UINT id, LPCWSTR type) { return LoadResourceZip(MAKEINTRESOURCEW(id), type); }

bool CPaintManagerUI::SetLangXmlInZip(LPCWSTR fileName) {
  return fileName && skinui::SkinStore::Get().LoadLangTable(fileName);
}

bool CPaintManagerUI::SetDefLang(LPCWSTR language) {
  return language && skinui::SkinStore::Get().SelectLanguage(language);
}

bool CPaintManagerUI::GetLangText(LPCWSTR key, std::wstring& out) {
  if (!key) return false;
  auto text = skinui::SkinStore::Get().Resolve(key);
  if (!text) return false;
  // `out` is written only on success, so a caller's default text survives a missing key.
  out = std::move(*text);
  return true;
}
