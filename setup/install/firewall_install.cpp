/*
 * Adds the client's programs to the firewall's authorized applications. The constructor readies
 * COM, UpdateClientRules builds the image paths, UpdateRule skips missing images and names the
 * rest, and AddRule registers each through a CWindowsFirewall of its own. COM is started and ended
 * per thread, so the object must be made, used and destroyed on the same one.
 */
#include "install/firewall_install.h"

#include "install/product.h"
#include "install/windows_firewall.h"

CFirewallInstall::CFirewallInstall() {
  const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  // S_FALSE, for COM already started in this mode, counts as success and needs its own
  // CoUninitialize.
  m_bComInitialized = SUCCEEDED(hr);
  m_bComReady = m_bComInitialized || hr == RPC_E_CHANGED_MODE;
}

CFirewallInstall::~CFirewallInstall() {
  // A thread already in the other apartment mode keeps the COM its owner started.
  if (m_bComInitialized) CoUninitialize();
  m_bComInitialized = false;
  m_bComReady = false;
}

void CFirewallInstall::AuthorizeClient(const std::wstring& installPath) {
  UpdateClientRules(installPath);
}

int CFirewallInstall::UpdateClientRules(const std::wstring& installPath) {
  if (installPath.empty()) return 0;
  // installPath must end with a backslash, as nothing is put between it and the names.
  const std::wstring versionFolder = installPath + kSetupVersion + L"\\";
  // The results are dropped, so a program that is missing does not keep the next from being tried.
  UpdateRule(installPath + kLaunchExe, L"Launch");
  UpdateRule(versionFolder + kClientExe, L"Corvexa");
  UpdateRule(versionFolder + kPluginExe, L"QuilletPlugin");
  UpdateRule(versionFolder + kBrowserPageExe, L"qor-browser-page");
  return 0;
}

bool CFirewallInstall::UpdateRule(const std::wstring& imagePath, LPCWSTR shortName) {
  if (!PathFileExistsW(imagePath.c_str())) return false;
  WCHAR ruleName[MAX_PATH] = {};
  wsprintfW(ruleName, L"%s-%s", kProductName, shortName);
  return AddRule(imagePath, ruleName);
}

bool CFirewallInstall::AddRule(const std::wstring& imagePath, LPCWSTR ruleName) {
  CWindowsFirewall firewall;
  bool added = false;
  if (SUCCEEDED(firewall.Initialize())) added = SUCCEEDED(firewall.AddApp(imagePath.c_str(), ruleName));
  if (m_bComReady) firewall.ReleaseProfile();
  return added;
}
