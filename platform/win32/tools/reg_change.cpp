// winlayer reg add and reg delete.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/unicode.h"
#include "reg_arguments.h"

namespace winlayer::tool {
namespace {

constexpr const char* kDone = "The operation completed successfully.";

// Names match without regard to case; nullopt marks an unknown type, which RegAdd rejects.
std::optional<DWORD> TypeOf(const std::wstring& name) {
  const std::pair<const wchar_t*, DWORD> types[] = {{L"REG_SZ", REG_SZ},       {L"REG_EXPAND_SZ", REG_EXPAND_SZ},
                                                    {L"REG_DWORD", REG_DWORD}, {L"REG_QWORD", REG_QWORD},
                                                    {L"REG_BINARY", REG_BINARY}, {L"REG_MULTI_SZ", REG_MULTI_SZ},
                                                    {L"REG_NONE", REG_NONE}};
  for (const auto& [text, type] : types)
    if (EqualNoCase(name, text)) return type;
  return std::nullopt;
}

// The bytes RegSetValueExW takes for reg.exe's /d text; nullopt when the text does not fit the type.
std::optional<std::vector<BYTE>> DataOf(DWORD type, const std::wstring& text) {
  auto bytesOf = [](const void* data, size_t size) {
    const auto* p = static_cast<const BYTE*>(data);
    return std::vector<BYTE>(p, p + size);
  };
  if (type == REG_DWORD || type == REG_QWORD) {
    wchar_t* end = nullptr;
    // Base 0 lets the prefix choose the number system: "16" and "0x10" both give 16, and "010"
    // gives 8. Empty text or trailing characters are refused, so a number type needs /d.
    unsigned long long value = std::wcstoull(text.c_str(), &end, 0);
    if (text.empty() || *end) return std::nullopt;
    if (type == REG_DWORD) {
      DWORD dword = static_cast<DWORD>(value);
      return bytesOf(&dword, sizeof(dword));
    }
    return bytesOf(&value, sizeof(value));
  }
  if (type == REG_BINARY || type == REG_NONE) {
    // Two hexadecimal digits make one byte: "0aff" becomes 0A FF. An odd length is refused, while
    // empty text is accepted and gives no bytes.
    if (text.size() % 2) return std::nullopt;
    std::vector<BYTE> bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
      wchar_t* end = nullptr;
      std::wstring pair = text.substr(i, 2);
      bytes.push_back(static_cast<BYTE>(std::wcstoul(pair.c_str(), &end, 16)));
      if (*end) return std::nullopt;
    }
    return bytes;
  }
  std::wstring value = text;
  if (type == REG_MULTI_SZ) {  // "\0" separates the strings, as in reg.exe
    // Each typed backslash and zero shrinks to one real zero character. "a\0b" becomes three
    // characters; the zero added below and the terminator counted in the return make five, so the
    // list ends with the double zero its type requires.
    for (size_t at; (at = value.find(L"\\0")) != std::wstring::npos;) value.replace(at, 2, 1, L'\0');
    value += L'\0';
  }
  // The size is in bytes and includes the terminator: "ab" counts as three characters.
  return bytesOf(value.c_str(), (value.size() + 1) * sizeof(wchar_t));
}

}  // namespace

int RegAdd(const RegArguments& arguments) {
  auto type = TypeOf(arguments.type);
  if (!type) {
    PrintError("Invalid syntax: unknown /t type.");
    return 1;
  }
  // Type and data are checked before the key is created, so bad input leaves the registry
  // unchanged. A missing /d counts as empty text.
  auto data = DataOf(*type, arguments.data.value_or(L""));
  if (!data) {
    PrintError("Invalid data for the type.");
    return 1;
  }
  HKEY key;
  // Opens the key, or creates it if it is missing. With neither /v nor /ve this is the whole
  // operation. The view flag picks the 32-bit or 64-bit side of the registry.
  if (RegCreateKeyExW(arguments.root, arguments.subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | arguments.view, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    PrintError("Access is denied.");
    return 1;
  }
  int result = 0;
  if (arguments.value) {
    const std::wstring& name = *arguments.value;
    // With no buffers passed, the query just tells whether the value exists. The question is asked
    // for an existing value without /f; declining closes the key and returns 0 with the old data
    // kept.
    bool exists = RegQueryValueExW(key, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    if (exists && !arguments.force && !Confirm(L"Value " + (name.empty() ? L"(Default)" : name) + L" exists, overwrite")) {
      std::printf("The operation was cancelled by the user.\n");
      RegCloseKey(key);
      return 0;
    }
    if (RegSetValueExW(key, name.c_str(), 0, *type, data->data(), static_cast<DWORD>(data->size())) != ERROR_SUCCESS) {
      PrintError("Access is denied.");
      result = 1;
    }
  }
  RegCloseKey(key);
  if (!result) std::printf("%s\n", kDone);
  return result;
}

// Deletes one value, all values or the whole key, in that order of precedence: /v or /ve wins over
// /va, and with none of them the key itself goes. The key must already exist. A declined question
// returns 0 and changes nothing.
int RegDelete(const RegArguments& arguments) {
  HKEY key;
  if (RegOpenKeyExW(arguments.root, arguments.subKey.c_str(), 0, KEY_ALL_ACCESS | arguments.view, &key) != ERROR_SUCCESS) {
    PrintError("The system was unable to find the specified registry key or value.");
    return 1;
  }
  LSTATUS status = ERROR_SUCCESS;
  if (arguments.value) {
    const std::wstring& name = *arguments.value;
    if (!arguments.force && !Confirm(L"Delete the registry value " + (name.empty() ? L"(Default)" : name))) {
      RegCloseKey(key);
      return 0;
    }
    status = RegDeleteValueW(key, name.c_str());
  } else if (arguments.allValues) {
    if (!arguments.force && !Confirm(L"Delete all values under the registry key " + arguments.FullName())) {
      RegCloseKey(key);
      return 0;
    }
    // A value name has at most 16383 characters, so this buffer also holds the terminator.
    wchar_t name[16384];
    DWORD length = 16384;
    // The index stays 0 because each deletion moves the remaining values down; counting up would
    // skip some. The loop ends when no value is left or a deletion fails, and status keeps that
    // failure.
    while (status == ERROR_SUCCESS && RegEnumValueW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
      status = RegDeleteValueW(key, std::wstring(name, length).c_str());
      // The enumeration replaced length with the length of the name it found, so the full capacity
      // must be restored for the next call.
      length = 16384;
    }
  } else {
    if (!arguments.force && !Confirm(L"Permanently delete the registry key " + arguments.FullName())) {
      RegCloseKey(key);
      return 0;
    }
    // A root without a subkey is refused, so "reg delete HKLM" cannot empty the whole root. With a
    // null subkey, RegDeleteTreeW clears the contents of the key and leaves the key itself.
    status = arguments.subKey.empty() ? ERROR_ACCESS_DENIED : RegDeleteTreeW(key, nullptr);
    if (status == ERROR_SUCCESS) {
      RegCloseKey(key);
      // The emptied key is deleted by its path from the root, after its own handle is closed. Null
      // keeps the common close below from closing that handle twice.
      key = nullptr;
      HKEY root;
      RegOpenKeyExW(arguments.root, nullptr, 0, KEY_ALL_ACCESS | arguments.view, &root);
      // The same view is passed again, so the key is removed from the side of the registry that
      // was just emptied.
      status = RegDeleteKeyExW(root, arguments.subKey.c_str(), arguments.view, 0);
      RegCloseKey(root);
    }
  }
  if (key) RegCloseKey(key);
  if (status != ERROR_SUCCESS) {
    PrintError(status == ERROR_FILE_NOT_FOUND ? "The system was unable to find the specified registry key or value."
                                              : "Access is denied.");
    return 1;
  }
  std::printf("%s\n", kDone);
  return 0;
}

}  // namespace winlayer::tool
