// CPaintManagerUI: the skin source of the process (static functions) and, per window, the
// control tree with its layout, painting, input and notifications.
//
// Start-up: SetInstance, LoadResourceZip, SetLangXmlInZip, SetDefLang; GetLangText may
// then be called from any thread. Per window: Init with the window handle, CDialogBuilder::
// Create, AttachDialog, AddNotifier; the window's HandleMessage offers each message to
// MessageHandler. Controls and notifications belong to the window's thread.
#pragma once

#include <memory>
#include <string>

#include "skinui/notify.h"
#include "win32/api.h"

class CControlUI;

namespace skinui {
struct ManagerState;
}

class CPaintManagerUI {
 public:
  CPaintManagerUI();
  ~CPaintManagerUI();
  CPaintManagerUI(const CPaintManagerUI&) = delete;
  CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

  // ---- The skin source of the process. ----

  // The module whose resources hold the skin zip.
  static void SetInstance(HINSTANCE instance);
  static HINSTANCE GetInstance();
  // Registers the zip held in resource (name, type) of that module as the source of every
  // skin file. False when the resource is missing or is not a readable zip.
  static bool LoadResourceZip(LPCWSTR name, LPCWSTR type);
  static bool LoadResourceZip(UINT id, LPCWSTR type);
  // Loads the language table from a file of the registered zip. False (and no table) when
  // the file is missing, is not XML, or its root is not named "language".
  static bool SetLangXmlInZip(LPCWSTR fileName);
  // Chooses the table's section by language name ("zh_cn", "en_us"). False, with the
  // previous choice kept, when the table has no such section.
  static bool SetDefLang(LPCWSTR language);
  // The text of "#KEY" (key compared ignoring case). False, leaving `out` unchanged, for a
  // text without "#", or when no table, section or item supplies it.
  static bool GetLangText(LPCWSTR key, std::wstring& out);
  // Dispatches the thread's messages until WM_QUIT.
  static void MessageLoop();

  // ---- One window. ----

  // Binds the manager to its window (null: a tree drawn without window, e.g. snapshots).
  void Init(HWND window);
  // Takes over the root of a built tree and sizes the window to the skin's size.
  bool AttachDialog(CControlUI* root);
  CControlUI* GetRoot() const;

  bool AddNotifier(INotifyUI* notifier);
  bool RemoveNotifier(INotifyUI* notifier);
  void SendNotify(CControlUI* sender, LPCWSTR type, WPARAM wParam = 0, LPARAM lParam = 0);

  CControlUI* FindControl(LPCWSTR name) const;
  // The deepest visible control at a point in client coordinates; null outside the tree.
  CControlUI* FindControl(POINT point) const;

  // The skin's caption band as insets (left, top, right, bottom): the band is
  // [left, width - right) × [top, bottom) of the client area.
  RECT GetCaptionRect() const;
  SIZE GetInitSize() const;
  SIZE GetMinInfo() const;
  SIZE GetClientSize() const;

  // Handles painting, sizing, mouse, keyboard and the toolkit's timers. True when the
  // message was consumed; `result` is then the message result.
  bool MessageHandler(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  // Draws the client area as it is now into a PNG file.
  bool SaveSnapshot(LPCWSTR pngFile);

  skinui::ManagerState& State() { return *state_; }
  const skinui::ManagerState& State() const { return *state_; }

 private:
  std::unique_ptr<skinui::ManagerState> state_;
};
