// winlayer lnk FILE: what a shortcut starts (target, arguments, working folder, description,
// show command). FILE is a Windows path, or a host path on one of the machine's drives.
#include <cstdio>
#include <string>
#include <vector>

#include "core/paths.h"
#include "command_registry.h"
#include "core/unicode.h"
#include "win32/api.h"

namespace {

// Text with a colon in second place, such as C:\a.lnk, counts as a Windows path and passes through
// unchanged. Anything else is a host path, made absolute first so that a name relative to the
// current folder can be mapped. When it maps to no drive, the original text goes on and the load
// reports the failure.
std::wstring WindowsPathOf(const std::string& argument) {
  std::wstring text = winlayer::FromUtf8(argument);
  if (text.size() >= 2 && text[1] == L':') return text;
  auto windows = winlayer::WindowsPath(std::filesystem::absolute(argument));
  return windows ? *windows : text;
}

// 1, 3 and 7 are the show commands a shortcut normally stores. PrintLink prints the number beside
// the name, so a value shown as "other" can still be told apart.
const char* ShowCommandName(int show) {
  switch (show) {
    case 1: return "normal";
    case 3: return "maximized";
    case 7: return "minimized";
    default: return "other";
  }
}

int PrintLink(const std::wstring& path) {
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link))))
    return 1;
  IPersistFile* file = nullptr;
  HRESULT hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  // Load runs when the interface query succeeded, and hr then holds whichever step failed, so one
  // error branch and the final exit code cover both.
  if (SUCCEEDED(hr)) hr = file->Load(path.c_str(), STGM_READ);
  if (FAILED(hr)) {
    std::fprintf(stderr, "winlayer lnk: cannot read %s (0x%08X)\n", winlayer::ToUtf8(path).c_str(), unsigned(hr));
  } else {
    // The buffers and numbers start at zero, so a field that a getter leaves untouched prints as
    // empty text or 0.
    WCHAR target[MAX_PATH] = {}, arguments[1024] = {}, folder[MAX_PATH] = {}, description[1024] = {};
    WCHAR icon[MAX_PATH] = {};
    int show = 0, iconIndex = 0;
    WORD hotkey = 0;
    link->GetPath(target, MAX_PATH, nullptr, 0);
    link->GetArguments(arguments, 1024);
    link->GetWorkingDirectory(folder, MAX_PATH);
    link->GetDescription(description, 1024);
    link->GetShowCmd(&show);
    link->GetHotkey(&hotkey);
    link->GetIconLocation(icon, MAX_PATH, &iconIndex);
    using winlayer::ToUtf8;
    std::printf("Target:          %s\n", ToUtf8(target).c_str());
    std::printf("Arguments:       %s\n", ToUtf8(arguments).c_str());
    std::printf("Working folder:  %s\n", ToUtf8(folder).c_str());
    std::printf("Description:     %s\n", ToUtf8(description).c_str());
    std::printf("Show command:    %d (%s)\n", show, ShowCommandName(show));
    if (hotkey) std::printf("Hotkey:          0x%04X\n", hotkey);
    if (icon[0]) std::printf("Icon:            %s,%d\n", ToUtf8(icon).c_str(), iconIndex);
  }
  // Both the error branch and the printing branch arrive here; file is still null if the interface
  // query failed.
  if (file) file->Release();
  link->Release();
  return FAILED(hr) ? 1 : 0;
}

int Run(const winlayer::tool::Arguments& arguments) {
  if (arguments.size() != 1) {
    std::fprintf(stderr, "usage: winlayer lnk FILE.lnk\n");
    return 2;
  }
  // COM must be initialized before PrintLink creates the shell link. PrintLink releases its
  // interfaces before it returns, so CoUninitialize comes after the last use.
  if (FAILED(CoInitialize(nullptr))) return 1;
  int result = PrintLink(WindowsPathOf(arguments[0]));
  CoUninitialize();
  return result;
}

const winlayer::tool::Registration kLnk{"lnk", "lnk FILE.lnk          a shortcut's target, arguments, working folder, description", &Run};

}  // namespace
