// The desktop shell's automation objects, with Windows' names, method order and identifiers:
// ShellWindows (a local server of the shell's process) finds the desktop's window, whose
// browser's active view leads to the shell's Application object, IShellDispatch2, whose
// ShellExecute starts a program from the shell's process, as the signed-in user.
//
// The layer's desktop shell runs when the machine's [Shell] Desktop is 1 (the default);
// with 0, FindWindowSW finds no desktop (S_FALSE). A program the shell starts runs with the
// user's own rights (IsUserAnAdmin is FALSE in it and in what it starts while User Account
// Control is on), and the start is appended to shell-starts.log in the machine root as one
// JSON line: program, parameters, folder, process id of the program and of the caller.
// Methods a program has no use for here answer E_NOTIMPL.
#pragma once

#include "win32/com.h"
#include "win32/dialogs.h"
#include "win32/messages.h"

// Declares the identifiers, constants and abstract interfaces for walking from the shell's window
// list to a call that starts a program. FindWindowSW yields an IDispatch, which is queried for
// IServiceProvider; QueryService yields the IShellBrowser, QueryActiveShellView its IShellView,
// and GetItemObject the view's automation object. That object, queried for IShellFolderViewDual,
// gives the Application object through get_Application. Each step hands out a new reference, which
// the caller releases. Calls go by slot number, so the order of the methods and of the base
// interfaces is part of the contract: a method added, dropped or moved shifts those after it.
inline constexpr CLSID CLSID_ShellWindows = {0x9BA05972, 0xF6A8, 0x11CF, {0xA4, 0x42, 0x00, 0xA0, 0xC9, 0x0A, 0x8F, 0x39}};
inline constexpr IID IID_IShellWindows = {0x85CB6900, 0x4D95, 0x11CF, {0x96, 0x0C, 0x00, 0x80, 0xC7, 0xF4, 0xEE, 0x85}};
inline constexpr IID IID_IServiceProvider = {0x6D5140C1, 0x7436, 0x11CE, {0x80, 0x34, 0x00, 0xAA, 0x00, 0x60, 0x09, 0xFA}};
// A service identifier, not an interface identifier: it goes in the guidService argument of
// QueryService, while riid names the interface wanted from that service.
inline constexpr GUID SID_STopLevelBrowser = {0x4C96BE40, 0x915C, 0x11CF, {0x99, 0xD3, 0x00, 0xAA, 0x00, 0x4A, 0xE8, 0x37}};
inline constexpr IID IID_IOleWindow = {0x00000114, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IShellBrowser = {0x000214E2, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IShellView = {0x000214E3, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IShellFolderViewDual = {0xE7A1AF80, 0x4D96, 0x11CF, {0x96, 0x0C, 0x00, 0x80, 0xC7, 0xF4, 0xEE, 0x85}};
inline constexpr IID IID_IShellDispatch = {0xD8F015C0, 0xC278, 0x11CE, {0xA4, 0x9E, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// Has an identifier of its own although it extends IShellDispatch. Query for this one before
// calling ShellExecute, because a pointer obtained as IShellDispatch promises no slots beyond
// ControlPanelItem.
inline constexpr IID IID_IShellDispatch2 = {0xA4C6892C, 0x3BA9, 0x11D2, {0x9D, 0xEA, 0x00, 0xC0, 0x4F, 0xB1, 0x61, 0x62}};

// Window classes for the swClass arguments of IShellWindows. SWC_EXPLORER is zero, so it cannot be
// tested for with a bit mask.
#define SWC_EXPLORER 0x0
#define SWC_BROWSER 0x1
#define SWC_3RDPARTY 0x2
#define SWC_CALLBACK 0x4
#define SWC_DESKTOP 0x8
// Bits for the swfwOptions argument of FindWindowSW, which can be combined: 0x1 | 0x2 = 0x3 asks
// for a dispatch object and includes pending windows. A caller that goes on through ppdispOut
// passes SWFO_NEEDDISPATCH.
#define SWFO_NEEDDISPATCH 0x1
#define SWFO_INCLUDEPENDING 0x2
#define SWFO_COOKIEPASSED 0x4
// Values for the uItem argument of GetItemObject. The background stands for the view itself rather
// than its items, and is the one that leads on to IShellFolderViewDual.
#define SVGIO_BACKGROUND 0x00000000
#define SVGIO_SELECTION 0x00000001
#define SVGIO_ALLVIEW 0x00000002

// The methods below use these types only through pointers, so incomplete types are enough.
// IShellBrowser and IShellView name each other, so IShellView has to be known before IShellBrowser
// is defined. Calling a method on one of the others, or releasing it, takes its full definition.
struct IStream;
struct IShellView;
struct IShellFolder;
struct IShellBrowser;
struct Folder;
struct FolderItem;
struct FolderItems;
typedef struct tagOleMenuGroupWidths OLEMENUGROUPWIDTHS;
typedef struct _TBBUTTON TBBUTTON;
typedef struct _FOLDERSETTINGS FOLDERSETTINGS;
typedef LPARAM(CALLBACK* LPFNSVADDPROPSHEETPAGE)(void*, LPARAM);

struct IServiceProvider : public IUnknown {
  // The result comes back as an untyped pointer, so riid must match the type of the variable
  // behind ppvObject: IID_IShellBrowser with an IShellBrowser*. The compiler cannot catch a
  // mismatch.
  virtual HRESULT STDMETHODCALLTYPE QueryService(REFGUID guidService, REFIID riid, void** ppvObject) = 0;
};

// Base of both IShellBrowser and IShellView. Its two methods follow the three of IUnknown, so they
// take slots 3 and 4 in each, and the derived interfaces' own methods start at slot 5.
struct IOleWindow : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) = 0;
  virtual HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL fEnterMode) = 0;
};

struct IShellBrowser : public IOleWindow {
  virtual HRESULT STDMETHODCALLTYPE InsertMenusSB(HMENU hmenuShared, OLEMENUGROUPWIDTHS* lpMenuWidths) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetMenuSB(HMENU hmenuShared, HANDLE holemenuRes, HWND hwndActiveObject) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveMenusSB(HMENU hmenuShared) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetStatusTextSB(LPCWSTR pszStatusText) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnableModelessSB(BOOL fEnable) = 0;
  virtual HRESULT STDMETHODCALLTYPE TranslateAcceleratorSB(MSG* pmsg, WORD wID) = 0;
  virtual HRESULT STDMETHODCALLTYPE BrowseObject(LPCITEMIDLIST pidl, UINT wFlags) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetViewStateStream(DWORD grfMode, IStream** ppStrm) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetControlWindow(UINT id, HWND* phwnd) = 0;
  // Two results: the HRESULT tells whether the call worked, and *pret receives what the control
  // answered to the message.
  virtual HRESULT STDMETHODCALLTYPE SendControlMsg(UINT id, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                                   LRESULT* pret) = 0;
  // Slot 15, counting from 0: five inherited methods and the ten above come first. Those ten must
  // stay declared even if no caller uses them.
  virtual HRESULT STDMETHODCALLTYPE QueryActiveShellView(IShellView** ppshv) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnViewWindowActive(IShellView* pshv) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetToolbarItems(TBBUTTON* lpButtons, UINT nButtons, UINT uFlags) = 0;
};

struct IShellView : public IOleWindow {
  virtual HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* pmsg) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnableModeless(BOOL fEnable) = 0;
  virtual HRESULT STDMETHODCALLTYPE UIActivate(UINT uState) = 0;
  virtual HRESULT STDMETHODCALLTYPE Refresh() = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateViewWindow(IShellView* psvPrevious, const FOLDERSETTINGS* pfs,
                                                     IShellBrowser* psb, RECT* prcView, HWND* phWnd) = 0;
  virtual HRESULT STDMETHODCALLTYPE DestroyViewWindow() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurrentInfo(FOLDERSETTINGS* pfs) = 0;
  virtual HRESULT STDMETHODCALLTYPE AddPropertySheetPages(DWORD dwReserved, LPFNSVADDPROPSHEETPAGE pfn,
                                                          LPARAM lparam) = 0;
  virtual HRESULT STDMETHODCALLTYPE SaveViewState() = 0;
  virtual HRESULT STDMETHODCALLTYPE SelectItem(LPCITEMIDLIST pidlItem, UINT uFlags) = 0;
  // With SVGIO_BACKGROUND and IID_IDispatch this gives the view's automation object. As in
  // QueryService, riid must fit the pointer type behind ppv.
  virtual HRESULT STDMETHODCALLTYPE GetItemObject(UINT uItem, REFIID riid, void** ppv) = 0;
};

// The plain long in these signatures is not the LONG of types.h, which is int32_t. On a host where
// long is 64 bits the two differ in size, so the variables passed for long* arguments must be
// declared long.
struct IShellWindows : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_Count(long* Count) = 0;
  virtual HRESULT STDMETHODCALLTYPE Item(VARIANT index, IDispatch** Folder) = 0;
  virtual HRESULT STDMETHODCALLTYPE _NewEnum(IUnknown** ppunk) = 0;
  // The cookie stored in *plCookie identifies the registration in later calls: Revoke, OnNavigate,
  // OnActivated and OnCreated take it as lCookie.
  virtual HRESULT STDMETHODCALLTYPE Register(IDispatch* pid, long hwnd, int swClass, long* plCookie) = 0;
  virtual HRESULT STDMETHODCALLTYPE RegisterPending(long lThreadId, VARIANT* pvarloc, VARIANT* pvarlocRoot,
                                                    int swClass, long* plCookie) = 0;
  virtual HRESULT STDMETHODCALLTYPE Revoke(long lCookie) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnNavigate(long lCookie, VARIANT* pvarLoc) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnActivated(long lCookie, VARIANT_BOOL fActive) = 0;
  // S_FALSE is a success code, so a test with SUCCEEDED also passes when no desktop was found.
  // Compare with S_OK, or check that *ppdispOut is not null, before going on.
  virtual HRESULT STDMETHODCALLTYPE FindWindowSW(VARIANT* pvarLoc, VARIANT* pvarLocRoot, int swClass, long* phwnd,
                                                 int swfwOptions, IDispatch** ppdispOut) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnCreated(long lCookie, IUnknown* punk) = 0;
  virtual HRESULT STDMETHODCALLTYPE ProcessAttachDetach(VARIANT_BOOL fAttach) = 0;
};

struct IShellFolderViewDual : public IDispatch {
  // Typed as a plain IDispatch, so query it for IID_IShellDispatch2. A cast would skip the check
  // that the object supports that interface.
  virtual HRESULT STDMETHODCALLTYPE get_Application(IDispatch** ppid) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** ppid) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Folder(Folder** ppid) = 0;
  virtual HRESULT STDMETHODCALLTYPE SelectedItems(FolderItems** ppid) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_FocusedItem(FolderItem** ppid) = 0;
  // Unlike IShellView::SelectItem, which takes an item identifier list, this automation form takes
  // the item in a VARIANT.
  virtual HRESULT STDMETHODCALLTYPE SelectItem(VARIANT* pvfi, int dwFlags) = 0;
  virtual HRESULT STDMETHODCALLTYPE PopupItemMenu(FolderItem* pfi, VARIANT vx, VARIANT vy, BSTR* pbs) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Script(IDispatch** ppDisp) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ViewOptions(long* plViewOptions) = 0;
};

// The seven IDispatch slots come first, so get_Application is slot 7 and ControlPanelItem, the
// last of the 23 methods, is slot 29. IShellDispatch2 continues at 30.
struct IShellDispatch : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_Application(IDispatch** ppid) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** ppid) = 0;
  virtual HRESULT STDMETHODCALLTYPE NameSpace(VARIANT vDir, Folder** ppsdf) = 0;
  virtual HRESULT STDMETHODCALLTYPE BrowseForFolder(long Hwnd, BSTR Title, long Options, VARIANT RootFolder,
                                                    Folder** ppsdf) = 0;
  virtual HRESULT STDMETHODCALLTYPE Windows(IDispatch** ppid) = 0;
  virtual HRESULT STDMETHODCALLTYPE Open(VARIANT vDir) = 0;
  virtual HRESULT STDMETHODCALLTYPE Explore(VARIANT vDir) = 0;
  virtual HRESULT STDMETHODCALLTYPE MinimizeAll() = 0;
  virtual HRESULT STDMETHODCALLTYPE UndoMinimizeALL() = 0;
  virtual HRESULT STDMETHODCALLTYPE FileRun() = 0;
  virtual HRESULT STDMETHODCALLTYPE CascadeWindows() = 0;
  virtual HRESULT STDMETHODCALLTYPE TileVertically() = 0;
  virtual HRESULT STDMETHODCALLTYPE TileHorizontally() = 0;
  virtual HRESULT STDMETHODCALLTYPE ShutdownWindows() = 0;
  virtual HRESULT STDMETHODCALLTYPE Suspend() = 0;
  virtual HRESULT STDMETHODCALLTYPE EjectPC() = 0;
  virtual HRESULT STDMETHODCALLTYPE SetTime() = 0;
  virtual HRESULT STDMETHODCALLTYPE TrayProperties() = 0;
  virtual HRESULT STDMETHODCALLTYPE Help() = 0;
  virtual HRESULT STDMETHODCALLTYPE FindFiles() = 0;
  virtual HRESULT STDMETHODCALLTYPE FindComputer() = 0;
  virtual HRESULT STDMETHODCALLTYPE RefreshMenu() = 0;
  virtual HRESULT STDMETHODCALLTYPE ControlPanelItem(BSTR bstrDir) = 0;
};

struct IShellDispatch2 : public IShellDispatch {
  virtual HRESULT STDMETHODCALLTYPE IsRestricted(BSTR Group, BSTR Restriction, long* plRestrictValue) = 0;
  // C++ has no default for the VARIANT arguments, so one that is left out is passed as an
  // initialized, empty VARIANT. They are passed by value and stay the caller's to clear. Only an
  // HRESULT comes back, with no process handle or id, so the caller cannot wait for the program
  // through this call.
  virtual HRESULT STDMETHODCALLTYPE ShellExecute(BSTR File, VARIANT vArgs, VARIANT vDir, VARIANT vOperation,
                                                 VARIANT vShow) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindPrinter(BSTR name, BSTR location, BSTR model) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSystemInformation(BSTR name, VARIANT* pv) = 0;
  // The answer of these service methods is in the VARIANT, separate from the HRESULT. Initialize
  // the VARIANT first and read it only after the call succeeded.
  virtual HRESULT STDMETHODCALLTYPE ServiceStart(BSTR ServiceName, VARIANT Persistent, VARIANT* pSuccess) = 0;
  virtual HRESULT STDMETHODCALLTYPE ServiceStop(BSTR ServiceName, VARIANT Persistent, VARIANT* pSuccess) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsServiceRunning(BSTR ServiceName, VARIANT* pRunning) = 0;
  virtual HRESULT STDMETHODCALLTYPE CanStartStopService(BSTR ServiceName, VARIANT* pCanStartStop) = 0;
  virtual HRESULT STDMETHODCALLTYPE ShowBrowserBar(BSTR bstrClsid, VARIANT bShow, VARIANT* pSuccess) = 0;
};
