// Reading a module's binary resources and writing them to files.
#include "support/resource_helpers.h"

#include "support/folder_helpers.h"
#include "support/scoped_handle.h"

LPVOID LoadResourceData(HMODULE module, WORD id, LPCWSTR type, DWORD* size) {
  HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), type);
  if (resource == nullptr) return nullptr;
  const DWORD bytes = SizeofResource(module, resource);
  // SizeofResource also returns 0 when it fails, so an empty resource and a failed query end the
  // same way.
  if (bytes == 0) return nullptr;
  HGLOBAL loaded = LoadResource(module, resource);
  if (loaded == nullptr) return nullptr;
  LPVOID data = LockResource(loaded);
  if (data == nullptr) return nullptr;
  // Written on success only; after a null result the caller's value is unchanged.
  if (size != nullptr) *size = bytes;
  return data;
}

bool ExtractResourceToFile(LPCWSTR path, HMODULE module, WORD id, LPCWSTR type) {
  DWORD size = 0;
  // Loaded before the file is opened, because CREATE_ALWAYS would empty a file already at path
  // even when the resource is missing.
  const LPVOID data = LoadResourceData(module, id, type, &size);
  if (data == nullptr) return false;
  ScopedHandle file(
      CreateFileWithFolders(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr, true));
  if (!file.IsValid()) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file.Get(), data, size, &written, nullptr);
  file.Reset();
  return ok && written == size;
}
