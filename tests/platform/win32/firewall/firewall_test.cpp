// The firewall's authorized applications: defaults of a new entry, the collection's
// calls, persistence seen by a second process, and a machine without a firewall.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/unicode.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace {

using winlayer::ToUtf8;

// Exercises the firewall's COM interfaces in this process and, through a peer program, in a second
// one, so entries must be stored outside the memory of either. The fixture gives its tests a
// machine and a COM apartment, and its helpers reach the current profile's collection, add entries
// and count them. Ref and Bstr free what they hold at the end of the test body, which comes before
// TearDown shuts COM down. What the peer prints is compared as text, together with its exit code.
const std::wstring kLaunch = L"C:\\Program Files (x86)\\Corvexa\\Launch.exe";
const std::wstring kClient = L"C:\\Program Files (x86)\\Corvexa\\2.25.0.337\\Corvexa.exe";
const std::wstring kPlugin = L"C:\\Program Files (x86)\\Corvexa\\2.25.0.337\\QuilletPlugin.exe";

// A COM interface pointer released when it goes out of scope.
template <class T>
struct Ref {
  // Owned by this object alone: a Ref is passed by reference, since a copy would release the same
  // pointer twice.
  T* p = nullptr;
  ~Ref() {
    if (p) p->Release();
  }
  // Neither out() nor any() releases a pointer already held, so both are meant for a Ref that is
  // still empty.
  T** out() { return &p; }
  void** any() { return reinterpret_cast<void**>(&p); }
  T* operator->() const { return p; }
};

// The interfaces expect strings from SysAllocString, which carry their length in front of the
// text; a plain wide literal doesn't.
struct Bstr {
  BSTR text;
  explicit Bstr(const std::wstring& s) : text(SysAllocString(s.c_str())) {}
  ~Bstr() { SysFreeString(text); }
};

// exitCode is -1 if the peer couldn't be started or didn't end by a normal exit.
struct PeerResult {
  int exitCode;
  std::string output;
};

// Runs the peer program, a separate process on the same machine root.
PeerResult RunPeer(const std::vector<std::wstring>& args) {
  std::string command = FIREWALL_PEER;
  // The quotes keep the shell from splitting paths at spaces or reading the parentheses in
  // "Program Files (x86)". An argument must not contain a single quote itself.
  for (const auto& arg : args) command += " '" + ToUtf8(arg) + "'";
  FILE* pipe = popen(command.c_str(), "r");
  PeerResult result{-1, {}};
  if (!pipe) return result;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
  int status = pclose(pipe);
  // pclose returns a wait status, from which the exit code has to be extracted.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The peer's listing as a sorted set of lines (the registry keeps no particular order).
std::vector<std::string> Lines(const std::string& text) {
  // Only text ended by a line break counts, so "a\nb\n" gives two lines and no empty third. The
  // count line is sorted in with the entries.
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  std::sort(lines.begin(), lines.end());
  return lines;
}

class Firewall : public ::testing::Test {
 protected:
  // Requires S_OK exactly: S_FALSE would mean that COM was already initialized on this thread, for
  // example by a test that didn't balance its call.
  void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE), S_OK); }
  void TearDown() override { CoUninitialize(); }

  // Manager, local policy, current profile, its applications: the chain callers walk.
  void OpenApplications(Ref<INetFwAuthorizedApplications>& apps) {
    Ref<INetFwMgr> manager;
    ASSERT_EQ(CoCreateInstance(CLSID_NetFwMgr, nullptr, CLSCTX_INPROC_SERVER, IID_INetFwMgr, manager.any()), S_OK);
    Ref<INetFwPolicy> policy;
    ASSERT_EQ(manager->get_LocalPolicy(policy.out()), S_OK);
    Ref<INetFwProfile> profile;
    ASSERT_EQ(policy->get_CurrentProfile(profile.out()), S_OK);
    ASSERT_EQ(profile->get_AuthorizedApplications(apps.out()), S_OK);
  }

  // Returns the result of the first step that fails, or that of the collection's own Add. The
  // local reference to the new entry is dropped on return.
  HRESULT Add(INetFwAuthorizedApplications* apps, const std::wstring& image, const std::wstring& name) {
    Ref<INetFwAuthorizedApplication> app;
    HRESULT hr = CoCreateInstance(CLSID_NetFwAuthorizedApplication, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_INetFwAuthorizedApplication, app.any());
    if (FAILED(hr)) return hr;
    Bstr imageText(image), nameText(name);
    if (FAILED(hr = app->put_ProcessImageFileName(imageText.text))) return hr;
    if (FAILED(hr = app->put_Name(nameText.text))) return hr;
    return apps->Add(app.p);
  }

  long Count(INetFwAuthorizedApplications* apps) {
    // -1 can't be a real count, so a getter that leaves it untouched shows up.
    long count = -1;
    EXPECT_EQ(apps->get_Count(&count), S_OK);
    return count;
  }

  // Built before SetUp and destroyed after TearDown, so the machine exists for as long as COM is
  // in use.
  TempMachine machine_;
};

TEST_F(Firewall, NewApplicationObjectDefaults) {
  Ref<INetFwAuthorizedApplication> app;
  ASSERT_EQ(CoCreateInstance(CLSID_NetFwAuthorizedApplication, nullptr, CLSCTX_INPROC_SERVER,
                             IID_INetFwAuthorizedApplication, app.any()),
            S_OK);
  // The starting values differ from the expected defaults, so a getter that succeeds without
  // writing anything is caught.
  VARIANT_BOOL enabled = VARIANT_FALSE;
  NET_FW_SCOPE scope = NET_FW_SCOPE_MAX;
  NET_FW_IP_VERSION version = NET_FW_IP_VERSION_MAX;
  BSTR addresses = nullptr, name = nullptr;
  EXPECT_EQ(app->get_Enabled(&enabled), S_OK);
  EXPECT_EQ(enabled, VARIANT_TRUE);
  EXPECT_EQ(app->get_Scope(&scope), S_OK);
  EXPECT_EQ(scope, NET_FW_SCOPE_ALL);
  EXPECT_EQ(app->get_IpVersion(&version), S_OK);
  EXPECT_EQ(version, NET_FW_IP_VERSION_ANY);
  EXPECT_EQ(app->get_RemoteAddresses(&addresses), S_OK);
  EXPECT_STREQ(addresses, L"*");
  EXPECT_EQ(app->get_Name(&name), S_OK);
  EXPECT_EQ(SysStringLen(name), 0u);
  SysFreeString(addresses);
  SysFreeString(name);

  // A custom scope can't be chosen directly; it results from setting addresses, as the calls below
  // show.
  EXPECT_EQ(app->put_Scope(NET_FW_SCOPE_CUSTOM), E_INVALIDARG);
  EXPECT_EQ(app->put_IpVersion(NET_FW_IP_VERSION_V4), E_INVALIDARG);
  Bstr custom(L"10.0.0.0/255.0.0.0");
  EXPECT_EQ(app->put_RemoteAddresses(custom.text), S_OK);
  EXPECT_EQ(app->get_Scope(&scope), S_OK);
  EXPECT_EQ(scope, NET_FW_SCOPE_CUSTOM);
  // The link works the other way too: choosing a scope rewrites the addresses, here to
  // "LocalSubnet".
  EXPECT_EQ(app->put_Scope(NET_FW_SCOPE_LOCAL_SUBNET), S_OK);
  EXPECT_EQ(app->get_RemoteAddresses(&addresses), S_OK);
  EXPECT_STREQ(addresses, L"LocalSubnet");
  SysFreeString(addresses);

  Ref<IDispatch> dispatch;
  EXPECT_EQ(app->QueryInterface(IID_IDispatch, dispatch.any()), S_OK);
  // Starts at 1 so that the expected 0, no type information, must come from the call.
  UINT typeInfos = 1;
  EXPECT_EQ(dispatch->GetTypeInfoCount(&typeInfos), S_OK);
  EXPECT_EQ(typeInfos, 0u);
}

TEST_F(Firewall, EntriesAddedByOneProcessAreSeenByAnother) {
  // The peer adds its entries before this process opens the collection, so they can only arrive
  // through what the machine stores.
  PeerResult added = RunPeer({L"add", kLaunch, L"Corvexa-Launch"});
  ASSERT_EQ(added.exitCode, 0) << added.output;
  ASSERT_EQ(RunPeer({L"add", kClient, L"Corvexa-Corvexa"}).exitCode, 0);

  Ref<INetFwAuthorizedApplications> apps;
  OpenApplications(apps);
  EXPECT_EQ(Count(apps.p), 2);
  Ref<INetFwAuthorizedApplication> launch;
  // Spelled in lower case on purpose: the lookup must ignore case.
  Bstr lookup(L"c:\\program files (x86)\\corvexa\\launch.exe");
  ASSERT_EQ(apps->Item(lookup.text, launch.out()), S_OK);
  BSTR name = nullptr;
  EXPECT_EQ(launch->get_Name(&name), S_OK);
  EXPECT_STREQ(name, L"Corvexa-Launch");
  SysFreeString(name);

  // Now the other direction: an entry added here must appear in the peer's listing.
  ASSERT_EQ(Add(apps.p, kPlugin, L"Corvexa-QuilletPlugin"), S_OK);
  PeerResult listed = RunPeer({L"list"});
  EXPECT_EQ(listed.exitCode, 0);
  EXPECT_EQ(Lines(listed.output), Lines(ToUtf8(kLaunch + L"|Corvexa-Launch|Enabled\n" + kClient +
                                               L"|Corvexa-Corvexa|Enabled\n" + kPlugin +
                                               L"|Corvexa-QuilletPlugin|Enabled\ncount=3\n")));

  // Where the entries live: the registry value Windows XP used, readable by any tool.
  WCHAR data[512];
  // SHGetValueW takes the size in bytes, not characters.
  DWORD size = sizeof data, type = 0;
  ASSERT_EQ(SHGetValueW(HKEY_LOCAL_MACHINE,
                        L"SYSTEM\\CurrentControlSet\\Services\\SharedAccess\\Parameters\\FirewallPolicy\\"
                        L"StandardProfile\\AuthorizedApplications\\List",
                        kLaunch.c_str(), &type, data, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD(REG_SZ));
  // The value is named after the image path, and its data joins path, remote addresses, state and
  // name with colons.
  EXPECT_EQ(std::wstring(data), kLaunch + L":*:Enabled:Corvexa-Launch");
}

TEST_F(Firewall, WinlayerToolListsTheEntries) {
  Ref<INetFwAuthorizedApplications> apps;
  OpenApplications(apps);
  ASSERT_EQ(Add(apps.p, kLaunch, L"Corvexa-Launch"), S_OK);
  FILE* pipe = popen(WINLAYER_TOOL " firewall", "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  EXPECT_EQ(pclose(pipe), 0);
  // Compared as a whole, so the singular "application" and the column widths are part of what is
  // checked.
  EXPECT_EQ(output, "Standard profile (firewall on): 1 authorized application\n"
                    "  Enabled  Corvexa-Launch               *            " + ToUtf8(kLaunch) + "\n");
}

TEST_F(Firewall, AddingAgainReplacesTheEntry) {
  Ref<INetFwAuthorizedApplications> apps;
  OpenApplications(apps);
  ASSERT_EQ(Add(apps.p, kLaunch, L"Corvexa-Launch"), S_OK);
  ASSERT_EQ(Add(apps.p, kLaunch, L"Corvexa-Launch"), S_OK);
  EXPECT_EQ(Count(apps.p), 1);
  // Another process, another spelling of the same path: still one entry, with the new name.
  std::wstring upper = kLaunch;
  // Changes only the case, so the path still identifies the same entry.
  for (auto& c : upper) c = winlayer::UpperChar(c);
  ASSERT_EQ(RunPeer({L"add", upper, L"Renamed"}).exitCode, 0);
  EXPECT_EQ(Count(apps.p), 1);
  // The replaced entry takes over the new spelling of the path as well as the new name.
  EXPECT_EQ(RunPeer({L"list"}).output, ToUtf8(upper + L"|Renamed|Enabled\ncount=1\n"));
}

TEST_F(Firewall, ItemRemoveAndChangesOfListedEntries) {
  Ref<INetFwAuthorizedApplications> apps;
  OpenApplications(apps);
  Bstr unknown(L"C:\\nowhere.exe");
  // A marker that is never dereferenced: the failed lookup must set the pointer to null itself.
  INetFwAuthorizedApplication* missing = reinterpret_cast<INetFwAuthorizedApplication*>(1);
  EXPECT_EQ(apps->Item(unknown.text, &missing), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(missing, nullptr);

  ASSERT_EQ(Add(apps.p, kLaunch, L"Corvexa-Launch"), S_OK);
  ASSERT_EQ(Add(apps.p, kClient, L"Corvexa-Corvexa"), S_OK);
  {
    Ref<INetFwAuthorizedApplication> listed;
    Bstr image(kClient);
    ASSERT_EQ(apps->Item(image.text, listed.out()), S_OK);
    // The change goes through an entry obtained from the collection and needs no second Add to
    // reach the peer.
    EXPECT_EQ(listed->put_Enabled(VARIANT_FALSE), S_OK);  // stored at once
  }
  EXPECT_EQ(Lines(RunPeer({L"list"}).output),
            Lines(ToUtf8(kLaunch + L"|Corvexa-Launch|Enabled\n" + kClient + L"|Corvexa-Corvexa|Disabled\ncount=2\n")));

  Bstr launch(kLaunch);
  EXPECT_EQ(apps->Remove(launch.text), S_OK);
  EXPECT_EQ(Count(apps.p), 1);
  // The entry is already gone, so a second removal reports it as not found.
  EXPECT_EQ(apps->Remove(launch.text), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  Ref<INetFwAuthorizedApplication> empty;
  ASSERT_EQ(CoCreateInstance(CLSID_NetFwAuthorizedApplication, nullptr, CLSCTX_INPROC_SERVER,
                             IID_INetFwAuthorizedApplication, empty.any()),
            S_OK);
  // This entry has neither an image path nor a name, and the collection refuses it.
  EXPECT_EQ(apps->Add(empty.p), E_INVALIDARG);
}

TEST(FirewallMachine, UnavailableFirewallFailsTheManager) {
  TempMachine machine("[Firewall]\nAvailable=0\n");
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  // Not null, so the check below proves that the failed creation clears the pointer.
  INetFwMgr* manager = reinterpret_cast<INetFwMgr*>(1);
  EXPECT_EQ(CoCreateInstance(CLSID_NetFwMgr, nullptr, CLSCTX_INPROC_SERVER, IID_INetFwMgr,
                             reinterpret_cast<void**>(&manager)),
            HRESULT_FROM_WIN32(ERROR_SERVICE_DOES_NOT_EXIST));
  EXPECT_EQ(manager, nullptr);
  // The Win32 code 1060 is 0x424; the macro adds the failure bit and the Win32 facility, 0x8007,
  // in the upper half.
  EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_SERVICE_DOES_NOT_EXIST), HRESULT(0x80070424));
  // Without a manager the peer gets no collection, and its main returns 1.
  EXPECT_EQ(RunPeer({L"list"}).exitCode, 1);
  CoUninitialize();
}

TEST_F(Firewall, ProfileSwitchesPersist) {
  Ref<INetFwMgr> manager;
  ASSERT_EQ(CoCreateInstance(CLSID_NetFwMgr, nullptr, CLSCTX_INPROC_SERVER, IID_INetFwMgr, manager.any()), S_OK);
  Ref<INetFwPolicy> policy;
  ASSERT_EQ(manager->get_LocalPolicy(policy.out()), S_OK);
  // Two profile pointers obtained by separate calls: what is set through the first must be seen
  // through the second.
  Ref<INetFwProfile> first, second;
  ASSERT_EQ(policy->get_CurrentProfile(first.out()), S_OK);
  VARIANT_BOOL enabled = VARIANT_FALSE;
  EXPECT_EQ(first->get_FirewallEnabled(&enabled), S_OK);
  EXPECT_EQ(enabled, VARIANT_TRUE);
  EXPECT_EQ(first->put_FirewallEnabled(VARIANT_FALSE), S_OK);
  ASSERT_EQ(policy->GetProfileByType(NET_FW_PROFILE_CURRENT, second.out()), S_OK);
  EXPECT_EQ(second->get_FirewallEnabled(&enabled), S_OK);
  EXPECT_EQ(enabled, VARIANT_FALSE);
  EXPECT_EQ(manager->RestoreDefaults(), S_OK);
  // Read through the pointer obtained before the reset, which must show the restored state and not
  // a remembered one.
  EXPECT_EQ(second->get_FirewallEnabled(&enabled), S_OK);
  EXPECT_EQ(enabled, VARIANT_TRUE);
}

}  // namespace
