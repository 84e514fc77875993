// The install manager's callback to the wizard window. Both calls come on the install
// thread, not on the UI thread.
#pragma once

class IInstallNotify {
 public:
  // Once, near the start of RunInstall.
  virtual void OnInstallBegin() = 0;
  // Exactly once, at the end of RunInstall: true after the last step, false when the
  // payload could not be extracted.
  virtual void OnInstallEnd(bool success) = 0;
};
