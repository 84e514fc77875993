// CFirewallInstall: lists the client's executables as authorized applications of the
// current firewall profile, named "Corvexa-<short name>". Construct it on the stack around
// AuthorizeClient: it starts COM for the thread (single-threaded apartment) and ends it,
// unless the thread already used COM in the other mode.
#pragma once

#include <string>

#include "win32/api.h"

class CFirewallInstall {
 public:
  CFirewallInstall();
  virtual ~CFirewallInstall();
  CFirewallInstall(const CFirewallInstall&) = delete;
  CFirewallInstall& operator=(const CFirewallInstall&) = delete;

  void AuthorizeClient(const std::wstring& installPath);
  // Tries Launch.exe and, in the version folder, Corvexa.exe, QuilletPlugin.exe and
  // qor-browser-page.exe; nothing for an empty install path. Returns 0.
  int UpdateClientRules(const std::wstring& installPath);
  // False when the image does not exist or could not be added.
  bool UpdateRule(const std::wstring& imagePath, LPCWSTR shortName);
  bool AddRule(const std::wstring& imagePath, LPCWSTR ruleName);

 private:
  bool m_bComReady = false;        // COM usable: initialised here or already in the other mode
  bool m_bComInitialized = false;  // initialised here (S_OK or S_FALSE): ended by the destructor
};
