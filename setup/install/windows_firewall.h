// CWindowsFirewall: a thin wrapper over the firewall's COM interfaces, working on the
// current profile's authorized applications. Results are COM result codes.
// Call order: Initialize, then IsAppEnabled/AddApp, then ReleaseProfile (the destructor
// does not release the profile).
#pragma once

#include "win32/api.h"

class CWindowsFirewall {
 public:
  CWindowsFirewall() = default;
  virtual ~CWindowsFirewall() = default;
  CWindowsFirewall(const CWindowsFirewall&) = delete;
  CWindowsFirewall& operator=(const CWindowsFirewall&) = delete;

  // Takes the manager's local policy's current profile; the first failing call's code.
  HRESULT Initialize();
  // S_OK with enabled = true when the image is listed and enabled, false when it is not
  // listed; E_FAIL before Initialize.
  HRESULT IsAppEnabled(LPCWSTR imagePath, bool& enabled);
  // Adds the image under name unless it is listed and enabled already (then S_OK).
  HRESULT AddApp(LPCWSTR imagePath, LPCWSTR name);
  void ReleaseProfile();

 private:
  INetFwProfile* m_pProfile = nullptr;
};
