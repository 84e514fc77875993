// winlayer reg query: values and subkeys of a key, printed as reg.exe prints them.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/unicode.h"
#include "reg_arguments.h"

namespace winlayer::tool {
namespace {

// Types outside the list also print as REG_NONE, so the printed name is not proof of the stored
// type.
const char* TypeName(DWORD type) {
  switch (type) {
    case REG_SZ: return "REG_SZ";
    case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case REG_BINARY: return "REG_BINARY";
    case REG_DWORD: return "REG_DWORD";
    case REG_MULTI_SZ: return "REG_MULTI_SZ";
    case REG_QWORD: return "REG_QWORD";
    default: return "REG_NONE";
  }
}

// Numbers are shown as such only when the size fits the type; otherwise they fall through to the
// hex dump. A REG_DWORD with the bytes 10 00 00 00 gives "0x10", while a REG_DWORD of only three
// bytes 10 00 00 gives "100000".
std::string DataText(DWORD type, const std::vector<BYTE>& data) {
  char number[32];
  if (type == REG_DWORD && data.size() == 4) {
    DWORD value;
    std::memcpy(&value, data.data(), 4);
    std::snprintf(number, sizeof(number), "0x%x", value);
    return number;
  }
  if (type == REG_QWORD && data.size() == 8) {
    ULONGLONG value;
    std::memcpy(&value, data.data(), 8);
    std::snprintf(number, sizeof(number), "0x%llx", static_cast<unsigned long long>(value));
    return number;
  }
  if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) {
    // The division drops an odd last byte: with a two-byte wchar_t, 5 bytes give 2 characters.
    std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
    while (!text.empty() && text.back() == 0) text.pop_back();
    std::string out;
    // Terminators at the end are gone by now, so a null found here separates strings of a
    // REG_MULTI_SZ and is written as the two characters \0: "a", "b" prints as a\0b.
    for (wchar_t c : text) out += c ? ToUtf8(std::wstring(1, c)) : "\\0";
    return out;
  }
  std::string hex;
  for (BYTE b : data) {
    std::snprintf(number, sizeof(number), "%02X", b);
    hex += number;
  }
  return hex;
}

void PrintValue(const std::wstring& name, DWORD type, const std::vector<BYTE>& data) {
  std::printf("    %s    %s    %s\n", name.empty() ? "(Default)" : ToUtf8(name).c_str(), TypeName(type),
              DataText(type, data).c_str());
}

// Asks twice: the first call has no buffer and only learns the size, the second fetches the data.
// A value that grows between the two no longer fits, and the result is false.
bool QueryValue(HKEY key, const std::wstring& name, DWORD* type, std::vector<BYTE>* data) {
  DWORD size = 0;
  if (RegQueryValueExW(key, name.c_str(), nullptr, type, nullptr, &size)) return false;
  data->resize(size);
  return RegQueryValueExW(key, name.c_str(), nullptr, type, data->data(), &size) == ERROR_SUCCESS;
}

// Collects the names before the caller opens any subkey, so the enumeration is finished when
// PrintKey recurses.
std::vector<std::wstring> SubkeyNames(HKEY key) {
  std::vector<std::wstring> names;
  wchar_t name[256];
  for (DWORD i = 0;; ++i) {
    // Set again on each round because the call overwrites it with the length of the name found;
    // 256 leaves room for the longest key name, 255 characters, and its terminator.
    DWORD length = 256;
    if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  return names;
}

// Prints the key's own block first, then its subkeys: just their names without recursion, or a
// full block for each with it, depth first.
void PrintKey(HKEY key, const std::wstring& fullName, bool recursive, REGSAM view) {
  std::printf("\n%s\n", ToUtf8(fullName).c_str());
  wchar_t name[16384];
  for (DWORD i = 0;; ++i) {
    // Value names can have 16383 characters plus the terminator. The length is both input and
    // output, so it has to be reset for each value.
    DWORD length = 16384, type = 0;
    if (RegEnumValueW(key, i, name, &length, nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS) break;
    std::vector<BYTE> data;
    // The enumeration yields name and type only; the data is read by name, and a value that cannot
    // be read is left out while the listing goes on.
    if (QueryValue(key, std::wstring(name, length), &type, &data)) PrintValue(std::wstring(name, length), type, data);
  }
  for (const auto& child : SubkeyNames(key)) {
    std::wstring childName = fullName + L"\\" + child;
    if (!recursive) {
      // The line break comes before the name, so each name ends the line before it; the break
      // after the loop ends the last one.
      std::printf("\n%s", ToUtf8(childName).c_str());
      continue;
    }
    HKEY sub;
    // A subkey that cannot be opened is skipped without changing the exit code. The same view
    // flags go into each open, so the whole tree is read through one view.
    if (RegOpenKeyExW(key, child.c_str(), 0, KEY_READ | view, &sub) == ERROR_SUCCESS) {
      PrintKey(sub, childName, true, view);
      RegCloseKey(sub);
    }
  }
  if (!recursive) std::printf("\n");
}

}  // namespace

// A requested value is printed alone, and the recursive flag counts only when no value is given.
// Both branches meet at the single RegCloseKey, so failures after the open must set result instead
// of returning.
int RegQuery(const RegArguments& arguments) {
  HKEY key;
  if (RegOpenKeyExW(arguments.root, arguments.subKey.c_str(), 0, KEY_READ | arguments.view, &key) != ERROR_SUCCESS) {
    PrintError("The system was unable to find the specified registry key or value.");
    return 1;
  }
  int result = 0;
  if (arguments.value) {
    DWORD type = 0;
    std::vector<BYTE> data;
    if (QueryValue(key, *arguments.value, &type, &data)) {
      std::printf("\n%s\n", ToUtf8(arguments.FullName()).c_str());
      PrintValue(*arguments.value, type, data);
      std::printf("\n");
    } else {
      PrintError("The system was unable to find the specified registry key or value.");
      result = 1;
    }
  } else {
    PrintKey(key, arguments.FullName(), arguments.recursive, arguments.view);
  }
  RegCloseKey(key);
  return result;
}

}  // namespace winlayer::tool
