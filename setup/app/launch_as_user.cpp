/*
 * Starts a program through the desktop shell, so that it runs with the shell's rights and not with
 * those of this process. StartAsSignedInUser sets up COM, has FindDesktopDispatch walk from the
 * desktop window to the shell's automation object, and calls ShellExecute on that. Any failure up
 * to there yields NoDesktopShell, and there is no fallback to a direct start.
 */
#include "app/launch_as_user.h"

#include "install/com_ptr.h"
#include "win32/api.h"

namespace {

// COM on this thread for as long as the object lives; a thread that already has COM keeps it.
class ComScope {
 public:
  ComScope() : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    // Each successful CoInitializeEx, S_FALSE included, needs its own CoUninitialize. After
    // RPC_E_CHANGED_MODE nothing was added, and uninitialising would take COM away from the code
    // that set it up.
    if (SUCCEEDED(m_result)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  bool Usable() const { return SUCCEEDED(m_result) || m_result == RPC_E_CHANGED_MODE; }

 private:
  HRESULT m_result;
};

// Owns one BSTR. Copying is deleted because two owners would free the same string; Get gives null
// when the allocation failed, which SysFreeString accepts.
class Bstr {
 public:
  explicit Bstr(const std::wstring& text) : m_text(SysAllocString(text.c_str())) {}
  ~Bstr() { SysFreeString(m_text); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR Get() const { return m_text; }

 private:
  BSTR m_text;
};

// The desktop's IShellDispatch2: ShellWindows finds the desktop window, whose browser gives
// its active view, whose background object leads to the shell's Application object.
bool FindDesktopDispatch(ComPtr<IShellDispatch2>& shell) {
  ComPtr<IShellWindows> windows;
  if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                              reinterpret_cast<void**>(windows.Receive()))))
    return false;
  VARIANT location = {};
  location.vt = VT_I4;
  location.lVal = CSIDL_DESKTOP;
  VARIANT root = {};
  long window = 0;
  ComPtr<IDispatch> desktop;
  // Compared with S_OK because a search that finds no window returns S_FALSE, which FAILED would
  // let pass.
  if (windows->FindWindowSW(&location, &root, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, desktop.Receive()) != S_OK ||
      desktop.Get() == nullptr)
    return false;
  ComPtr<IServiceProvider> services;
  if (FAILED(desktop->QueryInterface(IID_IServiceProvider, reinterpret_cast<void**>(services.Receive())))) return false;
  ComPtr<IShellBrowser> browser;
  if (FAILED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser,
                                    reinterpret_cast<void**>(browser.Receive()))))
    return false;
  ComPtr<IShellView> view;
  if (FAILED(browser->QueryActiveShellView(view.Receive()))) return false;
  ComPtr<IDispatch> background;
  // Asks for the object of the view itself, not of the items in it; only that one leads on to the
  // Application object.
  if (FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, reinterpret_cast<void**>(background.Receive()))))
    return false;
  ComPtr<IShellFolderViewDual> folderView;
  if (FAILED(background->QueryInterface(IID_IShellFolderViewDual, reinterpret_cast<void**>(folderView.Receive()))))
    return false;
  ComPtr<IDispatch> application;
  if (FAILED(folderView->get_Application(application.Receive()))) return false;
  return SUCCEEDED(application->QueryInterface(IID_IShellDispatch2, reinterpret_cast<void**>(shell.Receive())));
}

}  // namespace

LaunchRoute StartAsSignedInUser(const std::wstring& program) {
  // Must stay declared before every COM pointer here: locals are destroyed in reverse order, so
  // shell is released before COM is uninitialised.
  ComScope com;
  if (!com.Usable()) return LaunchRoute::NoDesktopShell;
  ComPtr<IShellDispatch2> shell;
  if (!FindDesktopDispatch(shell)) return LaunchRoute::NoDesktopShell;
  Bstr file(program);
  if (file.Get() == nullptr) return LaunchRoute::Failed;
  // An empty VARIANT stands for an omitted optional argument: no parameters, default directory,
  // default verb.
  VARIANT none = {};
  VARIANT show = {};
  show.vt = VT_I4;
  show.lVal = SW_SHOWNORMAL;
  // The call runs in the shell's process, which becomes the starter. Success says that the shell
  // took the request, not that the program is still running.
  return SUCCEEDED(shell->ShellExecute(file.Get(), none, none, none, show)) ? LaunchRoute::DesktopShell
                                                                            : LaunchRoute::Failed;
}

// Failed leaves the switch for the last return, which also serves values outside the enumeration.
const wchar_t* LaunchRouteText(LaunchRoute route) {
  switch (route) {
    case LaunchRoute::DesktopShell: return L"started through the desktop shell";
    case LaunchRoute::NoDesktopShell:
      return L"not started: no desktop shell to start it as the signed-in user, and the setup would start it "
             L"with administrator rights from a folder users can write";
    case LaunchRoute::Failed: break;
  }
  return L"could not be started";
}
