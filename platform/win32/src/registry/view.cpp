/*
 * Maps a logical registry path to the place where the hive stores it for the requested view.
 * PhysicalPath hands the path back unchanged unless it falls under redirection, and asks Shared,
 * which compares leading components through StartsWith, about the exempt keys.
 */
#include "registry/view.h"

#include "core/machine.h"
#include "core/unicode.h"

namespace winlayer {
namespace {

bool StartsWith(const std::vector<std::wstring>& path, std::initializer_list<const wchar_t*> prefix) {
  if (path.size() < prefix.size()) return false;
  size_t i = 0;
  for (const wchar_t* part : prefix)
    if (!EqualNoCase(path[i++], part)) return false;
  return true;
}

bool Shared(const std::vector<std::wstring>& path) {
  for (const wchar_t* key : {L"Classes", L"Clients", L"Policies", L"RegisteredApplications", L"WOW6432Node"})
    if (StartsWith(path, {L"SOFTWARE", key})) return true;
  return StartsWith(path, {L"SOFTWARE", L"Microsoft", L"Windows", L"CurrentVersion", L"Policies"}) ||
         StartsWith(path, {L"SOFTWARE", L"Microsoft", L"Windows", L"CurrentVersion", L"Group Policy"});
}

}  // namespace

std::vector<std::wstring> PhysicalPath(Hive hive, const std::vector<std::wstring>& logical, REGSAM view) {
  if (hive != Hive::LocalMachine || !CurrentMachine().x64 || (view & KEY_WOW64_64KEY)) return logical;
  if (logical.size() < 2 || !EqualNoCase(logical[0], L"SOFTWARE") || Shared(logical)) return logical;
  std::vector<std::wstring> physical = logical;
  // The node goes in right after the first component: SOFTWARE\Foo\Bar becomes
  // SOFTWARE\WOW6432Node\Foo\Bar.
  physical.insert(physical.begin() + 1, L"WOW6432Node");
  return physical;
}

}  // namespace winlayer
