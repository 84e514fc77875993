// The path from ShellWindows to the shell's Application object: the desktop's window (an
// IDispatch that is also the service provider of its browser), the browser, its active view
// and the view's background object.
#include "shell/desktop_shell.h"

#include "com/ref_counted.h"
#include "core/machine.h"
#include "firewall/dispatch_object.h"

namespace winlayer {
namespace {

// The desktop view's background: IShellFolderViewDual, whose Application is the shell's.
class FolderView : public DispatchObject<IShellFolderViewDual> {
 public:
  FolderView() : DispatchObject(IID_IShellFolderViewDual) {}
  // Asks for a shell Application object on each call and passes on the result of
  // CreateShellApplication, failures included. This is the last step of the path that starts at
  // FindWindowSW.
  HRESULT STDMETHODCALLTYPE get_Application(IDispatch** ppid) override {
    if (!ppid) return E_POINTER;
    return CreateShellApplication(IID_IDispatch, reinterpret_cast<void**>(ppid));
  }
  // The remaining members answer E_NOTIMPL and leave their out parameters unwritten, so a caller
  // must look at the HRESULT before using them.
  HRESULT STDMETHODCALLTYPE get_Parent(IDispatch**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Folder(Folder**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SelectedItems(FolderItems**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_FocusedItem(FolderItem**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SelectItem(VARIANT*, int) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE PopupItemMenu(FolderItem*, VARIANT, VARIANT, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Script(IDispatch**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ViewOptions(long*) override { return E_NOTIMPL; }
};

// The browser's active view. It has no window and shows nothing; its one working member besides
// QueryInterface is GetItemObject, which leads on to the background object.
class DesktopView : public RefCounted<IShellView> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // IShellView derives from IOleWindow, and that from IUnknown, so the same pointer serves all
    // three interfaces.
    if (riid != IID_IUnknown && riid != IID_IOleWindow && riid != IID_IShellView) return E_NOINTERFACE;
    *ppv = static_cast<IShellView*>(this);
    // The caller receives a reference of its own and must release it.
    AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetItemObject(UINT uItem, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // Only the background can be asked for. Other items, such as the selection, get E_NOTIMPL with
    // the out pointer already null.
    if (uItem != SVGIO_BACKGROUND) return E_NOTIMPL;
    // A new FolderView is made for each request, so two calls give two separate objects.
    return HandOut(new FolderView(), riid, ppv);
  }
  // The rest of IShellView and IOleWindow is not supported, including GetWindow, since the view
  // has no window handle to give.
  HRESULT STDMETHODCALLTYPE GetWindow(HWND*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE UIActivate(UINT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Refresh() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CreateViewWindow(IShellView*, const FOLDERSETTINGS*, IShellBrowser*, RECT*,
                                             HWND*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE DestroyViewWindow() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCurrentInfo(FOLDERSETTINGS*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE AddPropertySheetPages(DWORD, LPFNSVADDPROPSHEETPAGE, LPARAM) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SaveViewState() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SelectItem(LPCITEMIDLIST, UINT) override { return E_NOTIMPL; }
};

// The desktop window's object: its IDispatch leads, through IServiceProvider, to the
// desktop's top-level browser, which is the same object.
class DesktopWindow : public RefCounted<IDispatch, IServiceProvider, IShellBrowser> {
 public:
  // The three bases are separate subobjects with their own vtables, so each interface needs its
  // own cast before the pointer goes through void**. IUnknown is answered through IDispatch every
  // time, because COM compares that pointer to tell whether two interfaces belong to one object.
  // IOleWindow is reached through IShellBrowser, which derives from it.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDispatch)
      *ppv = static_cast<IDispatch*>(this);
    else if (riid == IID_IServiceProvider)
      *ppv = static_cast<IServiceProvider*>(this);
    else if (riid == IID_IOleWindow || riid == IID_IShellBrowser)
      *ppv = static_cast<IShellBrowser*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  // The service is named by guidService and the interface wanted on it by riid. The window is its
  // own top-level browser, so the request ends in its own QueryInterface, which also adds the
  // reference; a caller usually asks for IID_IShellBrowser.
  HRESULT STDMETHODCALLTYPE QueryService(REFGUID guidService, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // Any other service is refused with the out pointer already null.
    if (guidService != SID_STopLevelBrowser) return E_NOINTERFACE;
    return QueryInterface(riid, ppv);
  }
  // Makes a new view per call. There is no AddRef here: the caller takes over the reference the
  // object is created with.
  HRESULT STDMETHODCALLTYPE QueryActiveShellView(IShellView** ppshv) override {
    if (!ppshv) return E_POINTER;
    *ppshv = new DesktopView();
    return S_OK;
  }

  // Reporting zero type descriptions is consistent with GetTypeInfo, which answers DISP_E_BADINDEX
  // for any index.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override {
    if (!pctinfo) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
  // No names are resolved and Invoke runs nothing: the IDispatch serves as a starting point for
  // QueryInterface, not for scripting.
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetWindow(HWND*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE InsertMenusSB(HMENU, OLEMENUGROUPWIDTHS*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetMenuSB(HMENU, HANDLE, HWND) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RemoveMenusSB(HMENU) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetStatusTextSB(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnableModelessSB(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TranslateAcceleratorSB(MSG*, WORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE BrowseObject(LPCITEMIDLIST, UINT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetViewStateStream(DWORD, IStream**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetControlWindow(UINT, HWND*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SendControlMsg(UINT, UINT, WPARAM, LPARAM, LRESULT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnViewWindowActive(IShellView*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetToolbarItems(TBBUTTON*, UINT, UINT) override { return E_NOTIMPL; }
};

// The entry point of the path. FindWindowSW hands out the desktop; the collection itself is empty,
// and the registration and event members are not supported.
class ShellWindows : public DispatchObject<IShellWindows> {
 public:
  ShellWindows() : DispatchObject(IID_IShellWindows) {}
  // Only the desktop is found: the layer's shell opens no folder windows.
  HRESULT STDMETHODCALLTYPE FindWindowSW(VARIANT*, VARIANT*, int swClass, long* phwnd, int swfwOptions,
                                         IDispatch** ppdispOut) override {
    // The window handle is required in any case, the dispatch pointer only when SWFO_NEEDDISPATCH
    // asks for an object.
    if (!phwnd || ((swfwOptions & SWFO_NEEDDISPATCH) && !ppdispOut)) return E_POINTER;
    *phwnd = 0;
    // Cleared even without SWFO_NEEDDISPATCH, so a caller that passes a pointer never reads an old
    // value from it.
    if (ppdispOut) *ppdispOut = nullptr;
    // S_FALSE passes the SUCCEEDED test, so a caller has to compare with S_OK or check the
    // outputs, which are zero by now. The same answer covers a machine configured without a
    // desktop shell.
    if (swClass != SWC_DESKTOP || !CurrentMachine().desktopShell) return S_FALSE;
    *phwnd = kDesktopWindow;
    // The cast picks the IDispatch subobject, the one QueryInterface also returns for
    // IID_IDispatch. The new object's first reference goes to the caller.
    if (swfwOptions & SWFO_NEEDDISPATCH) *ppdispOut = static_cast<IDispatch*>(new DesktopWindow());
    return S_OK;
  }
  // The desktop is not counted: it can be found through FindWindowSW but is no member of the
  // collection.
  HRESULT STDMETHODCALLTYPE get_Count(long* Count) override {
    if (!Count) return E_POINTER;
    *Count = 0;
    return S_OK;
  }
  // Matches the count of zero: any index gives S_FALSE and a null object.
  HRESULT STDMETHODCALLTYPE Item(VARIANT, IDispatch** Folder) override {
    if (!Folder) return E_POINTER;
    *Folder = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE _NewEnum(IUnknown**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Register(IDispatch*, long, int, long*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RegisterPending(long, VARIANT*, VARIANT*, int, long*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Revoke(long) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnNavigate(long, VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnActivated(long, VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnCreated(long, IUnknown*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ProcessAttachDetach(VARIANT_BOOL) override { return E_NOTIMPL; }

 private:
  static constexpr long kDesktopWindow = 0x10010;  // the desktop window's handle as Windows numbers it
};

}  // namespace

// Each call makes a new ShellWindows; the objects hold no state of their own here, so separate
// instances answer alike.
HRESULT CreateShellWindows(REFIID riid, void** ppv) { return HandOut(new ShellWindows(), riid, ppv); }

}  // namespace winlayer
