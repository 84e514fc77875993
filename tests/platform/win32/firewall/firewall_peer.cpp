// Another process of the same machine: "add IMAGE NAME" adds an authorized application to
// the current profile, "list" prints every entry as "image|name|Enabled/Disabled" and then
// "count=N".
#include <cstdio>
#include <cstring>
#include <string>

#include "core/unicode.h"
#include "win32/api.h"

namespace {

// Changes or prints the firewall's authorized applications through its COM interfaces, as one
// command per run. main starts COM, gets the collection by way of manager, local policy and
// current profile, hands it to Add or List, and releases it before COM is shut down. The
// collection comes back null when a step on the way fails, and the objects in between are released
// in either case. The exit code shows where a run stopped: 1 for no collection or an unusable
// command line, higher numbers for a failure inside a command.
INetFwAuthorizedApplications* CurrentApplications() {
  INetFwMgr* manager = nullptr;
  if (FAILED(CoCreateInstance(CLSID_NetFwMgr, nullptr, CLSCTX_INPROC_SERVER, IID_INetFwMgr,
                              reinterpret_cast<void**>(&manager))))
    return nullptr;
  INetFwPolicy* policy = nullptr;
  INetFwProfile* profile = nullptr;
  INetFwAuthorizedApplications* apps = nullptr;
  if (SUCCEEDED(manager->get_LocalPolicy(&policy)) && SUCCEEDED(policy->get_CurrentProfile(&profile)))
    profile->get_AuthorizedApplications(&apps);
  if (profile) profile->Release();
  if (policy) policy->Release();
  manager->Release();
  return apps;
}

// Returns 2 if the entry can't be created and 3 if a property or the collection refuses it. Each
// step runs only if the one before succeeded, while strings and entry are freed on both outcomes.
int Add(INetFwAuthorizedApplications* apps, const std::wstring& image, const std::wstring& name) {
  INetFwAuthorizedApplication* app = nullptr;
  if (FAILED(CoCreateInstance(CLSID_NetFwAuthorizedApplication, nullptr, CLSCTX_INPROC_SERVER,
                              IID_INetFwAuthorizedApplication, reinterpret_cast<void**>(&app))))
    return 2;
  BSTR imageText = SysAllocString(image.c_str()), nameText = SysAllocString(name.c_str());
  HRESULT hr = app->put_ProcessImageFileName(imageText);
  if (SUCCEEDED(hr)) hr = app->put_Name(nameText);
  if (SUCCEEDED(hr)) hr = apps->Add(app);
  SysFreeString(imageText);
  SysFreeString(nameText);
  app->Release();
  return SUCCEEDED(hr) ? 0 : 3;
}

// The getters hand over strings that the caller must free.
void PrintEntry(INetFwAuthorizedApplication* app) {
  BSTR image = nullptr, name = nullptr;
  VARIANT_BOOL enabled = VARIANT_FALSE;
  app->get_ProcessImageFileName(&image);
  app->get_Name(&name);
  app->get_Enabled(&enabled);
  std::printf("%s|%s|%s\n", winlayer::ToUtf8(image).c_str(), winlayer::ToUtf8(name).c_str(),
              enabled ? "Enabled" : "Disabled");
  SysFreeString(image);
  SysFreeString(name);
}

// Every entry through the collection's enumerator, then the count.
int List(INetFwAuthorizedApplications* apps) {
  IUnknown* unknown = nullptr;
  IEnumVARIANT* entries = nullptr;
  if (FAILED(apps->get__NewEnum(&unknown))) return 4;
  // The enumerator arrives as a plain IUnknown. The query takes its own reference, so the first
  // pointer can be released at once.
  HRESULT hr = unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&entries));
  unknown->Release();
  if (FAILED(hr)) return 4;
  VARIANT item;
  ULONG fetched = 0;
  // S_OK means the one item asked for was delivered; the end of the list gives another code and
  // stops the loop.
  while (entries->Next(1, &item, &fetched) == S_OK) {
    INetFwAuthorizedApplication* app = nullptr;
    if (item.vt == VT_DISPATCH &&
        SUCCEEDED(item.pdispVal->QueryInterface(IID_INetFwAuthorizedApplication, reinterpret_cast<void**>(&app)))) {
      PrintEntry(app);
      app->Release();
    }
    // Drops the variant's own reference; `app` was a separate one from QueryInterface.
    VariantClear(&item);
  }
  entries->Release();
  long count = 0;
  apps->get_Count(&count);
  std::printf("count=%ld\n", count);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  INetFwAuthorizedApplications* apps = CurrentApplications();
  int result = 1;
  // With a wrong number of arguments "add" matches neither branch, and the result stays 1.
  if (apps && std::strcmp(argv[1], "add") == 0 && argc == 4)
    result = Add(apps, winlayer::FromUtf8(argv[2]), winlayer::FromUtf8(argv[3]));
  else if (apps && std::strcmp(argv[1], "list") == 0)
    result = List(apps);
  if (apps) apps->Release();
  CoUninitialize();
  return result;
}
