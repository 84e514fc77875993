/*
 * Turns the words after a reg sub-command into a RegArguments and holds the prompt and error
 * output that go with it. The key is parsed first, since it fixes the root and subkey, and the
 * options then overwrite the defaults of the structure. A failure is reported here, so a caller
 * that gets nullopt has nothing left to print.
 */
#include "reg_arguments.h"

#include <cstdio>
#include <iostream>

#include "core/unicode.h"

namespace winlayer::tool {
namespace {

struct Root {
  const wchar_t* shortName;
  const wchar_t* longName;
  HKEY key;
};

const Root kRoots[] = {{L"HKLM", L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                       {L"HKCU", L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                       {L"HKCR", L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT}};

// Splits at the first backslash and matches the root in either spelling, without regard to case.
// "hklm\Software\Foo\" gives HKEY_LOCAL_MACHINE and "Software\Foo"; a bare "HKLM" gives an empty
// subkey, which stands for the root itself.
bool ParseKey(const std::wstring& text, RegArguments* out) {
  size_t slash = text.find(L'\\');
  std::wstring root = text.substr(0, slash);
  for (const Root& candidate : kRoots) {
    if (!EqualNoCase(root, candidate.shortName) && !EqualNoCase(root, candidate.longName)) continue;
    out->root = candidate.key;
    out->rootName = candidate.longName;
    out->subKey = slash == std::wstring::npos ? L"" : text.substr(slash + 1);
    while (!out->subKey.empty() && out->subKey.back() == L'\\') out->subKey.pop_back();
    return true;
  }
  return false;
}

}  // namespace

void PrintError(const char* message) { std::fprintf(stderr, "ERROR: %s\n", message); }

std::optional<RegArguments> ParseRegArguments(const Arguments& arguments, size_t first) {
  RegArguments result;
  if (arguments.size() <= first || !ParseKey(FromUtf8(arguments[first]), &result)) {
    PrintError("Invalid key name.");
    return std::nullopt;
  }
  for (size_t i = first + 1; i < arguments.size(); ++i) {
    std::wstring option = FromUtf8(arguments[i]);
    // An option that needs a value but comes last fails its test and falls through to the syntax
    // error. When an option is repeated, the later one wins.
    bool hasNext = i + 1 < arguments.size();
    if (EqualNoCase(option, L"/v") && hasNext) {
      result.value = FromUtf8(arguments[++i]);
    } else if (EqualNoCase(option, L"/ve")) {
      // An empty name is the default value of the key, which differs from no value option at all.
      result.value = L"";
    } else if (EqualNoCase(option, L"/t") && hasNext) {
      result.type = FromUtf8(arguments[++i]);
    } else if (EqualNoCase(option, L"/d") && hasNext) {
      result.data = FromUtf8(arguments[++i]);
    } else if (EqualNoCase(option, L"/s")) {
      result.recursive = true;
    } else if (EqualNoCase(option, L"/va")) {
      result.allValues = true;
    } else if (EqualNoCase(option, L"/f")) {
      result.force = true;
    } else if (EqualNoCase(option, L"/reg:64")) {
      result.view = KEY_WOW64_64KEY;
    } else if (EqualNoCase(option, L"/reg:32")) {
      result.view = KEY_WOW64_32KEY;
    } else {
      std::fprintf(stderr, "ERROR: Invalid syntax: %s\n", arguments[i].c_str());
      return std::nullopt;
    }
  }
  return result;
}

bool Confirm(const std::wstring& question) {
  std::printf("%s (Yes/No)? ", ToUtf8(question).c_str());
  // The question has no line break, so it must be flushed to be visible before the read. End of
  // input counts as no.
  std::fflush(stdout);
  std::string answer;
  if (!std::getline(std::cin, answer)) return false;
  return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

}  // namespace winlayer::tool
