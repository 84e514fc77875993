/*
 * Keeps the window classes of this process in one locked table. Both registration calls check
 * their own structure and then meet in Register, which refuses duplicate names and hands out the
 * atom. Lookups return copies, so a caller never holds a reference into the table after the lock
 * is released.
 */
#include "windows/window_class.h"

#include <mutex>
#include <vector>

#include "core/unicode.h"
#include "win32/errors.h"

namespace winlayer {
namespace {

struct ClassTable {
  std::mutex lock;
  std::vector<WindowClass> classes;
  ATOM nextAtom = 0xC000;
};

ClassTable& Table() {
  // Allocated once and never freed, so code that runs during process exit can still use the table.
  static auto* table = new ClassTable;
  return *table;
}

bool Matches(const WindowClass& entry, LPCWSTR nameOrAtom) {
  // A pointer whose value fits in 16 bits is an atom, not an address. It must be tested before the
  // string comparison, which would read memory through it.
  if (IS_INTRESOURCE(nameOrAtom)) return entry.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom));
  return EqualNoCase(entry.name, nameOrAtom);
}

ATOM Register(WindowClass entry) {
  if (IS_INTRESOURCE(entry.name.c_str()) || entry.name.empty() || !entry.proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto& table = Table();
  // One lock covers the duplicate check and the insertion, so two threads cannot both register the
  // same name.
  std::lock_guard guard(table.lock);
  for (const auto& existing : table.classes) {
    if (EqualNoCase(existing.name, entry.name)) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  entry.atom = table.nextAtom++;
  table.classes.push_back(entry);
  return entry.atom;
}

}  // namespace

std::optional<WindowClass> FindWindowClass(LPCWSTR nameOrAtom) {
  if (!nameOrAtom) return std::nullopt;
  auto& table = Table();
  std::lock_guard guard(table.lock);
  for (const auto& entry : table.classes)
    if (Matches(entry, nameOrAtom)) return entry;
  return std::nullopt;
}

}  // namespace winlayer

using namespace winlayer;

ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* lpwcx) {
  // The null check has to precede building the WindowClass, whose std::wstring cannot be made from
  // a null pointer.
  if (!lpwcx || lpwcx->cbSize != sizeof(WNDCLASSEXW) || !lpwcx->lpszClassName || IS_INTRESOURCE(lpwcx->lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Register(WindowClass{lpwcx->lpszClassName, 0, lpwcx->style, lpwcx->lpfnWndProc, lpwcx->cbWndExtra,
                              lpwcx->hInstance});
}

ATOM WINAPI RegisterClassW(const WNDCLASSW* lpWndClass) {
  if (!lpWndClass || !lpWndClass->lpszClassName || IS_INTRESOURCE(lpWndClass->lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Register(WindowClass{lpWndClass->lpszClassName, 0, lpWndClass->style, lpWndClass->lpfnWndProc,
                              lpWndClass->cbWndExtra, lpWndClass->hInstance});
}

BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE) {
  auto& table = Table();
  std::lock_guard guard(table.lock);
  // A null name matches nothing and so ends in the error below. Windows already created keep
  // working, because CreateWindowExW copied the procedure into them.
  if (std::erase_if(table.classes, [&](const WindowClass& entry) { return lpClassName && Matches(entry, lpClassName); }))
    return TRUE;
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return FALSE;
}

BOOL WINAPI GetClassInfoExW(HINSTANCE, LPCWSTR lpszClass, LPWNDCLASSEXW lpwcx) {
  auto entry = FindWindowClass(lpszClass);
  if (!entry || !lpwcx) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *lpwcx = WNDCLASSEXW{};
  // Only what the table keeps is filled in; the other members, such as icon, cursor and class
  // name, stay zero.
  lpwcx->cbSize = sizeof(WNDCLASSEXW);
  lpwcx->style = entry->style;
  lpwcx->lpfnWndProc = entry->proc;
  lpwcx->cbWndExtra = entry->windowExtra;
  lpwcx->hInstance = entry->instance;
  // The atom doubles as the TRUE result.
  return static_cast<BOOL>(entry->atom);
}
