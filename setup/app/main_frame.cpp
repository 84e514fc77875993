// CMainFrame: creation, the first page, and the window's message dispatch.
#include "app/main_frame.h"

#include <cwchar>

#include "app/install_folder.h"
#include "app/lang_message.h"
#include "app/version_compare.h"
#include "install/product.h"
#include "install/progress_window.h"
#include "support/log.h"
#include "support/registry_helpers.h"

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() {
  // Withdraws the handle that OnCreate registered, so progress is no longer directed at a window
  // that is gone.
  SetInstallProgressWindow(nullptr);
}

LPCWSTR CMainFrame::GetWindowClassName() const {
  return L"UIOXInstallMainFrame";
}

UINT CMainFrame::GetClassStyle() const {
  // Without this style Windows sends no double-click messages to the window.
  return CS_DBLCLKS;
}

// The wizard is the program's only window: once it is gone the message loop ends too.
void CMainFrame::OnFinalMessage(HWND) {
  // The object frees itself here, so it must have been created with new, and nothing may touch a
  // member afterwards.
  PostQuitMessage(0);
  delete this;
}

CControlUI* CMainFrame::CreateControl(LPCWSTR) {
  return nullptr;
}

// Cases that return keep the message from the skin; those that break pass it on to the paint
// manager, and what that does not handle goes to the base class.
LRESULT CMainFrame::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate();
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
    case WM_NCLBUTTONDBLCLK:
      return 0;  // no frame, no non-client painting, no maximising by double click
    case WM_NCHITTEST:
      return OnNcHitTest(lParam);
    case WM_NCACTIVATE:
      // A zero wParam means deactivation, which needs a nonzero result to go ahead. Answering here
      // keeps the default procedure from drawing a title bar.
      return wParam == 0 ? 1 : 0;
    case WM_CLOSE:
      if (RefuseClosing()) return 0;
      break;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of wParam internally, so they are masked off before
      // comparing: 0xF063 still counts as SC_CLOSE, 0xF060.
      if ((wParam & 0xFFF0) == SC_CLOSE && RefuseClosing()) return 0;
      break;
    case WM_TIMER:
      // Zero means that no finish timer is set, so it must not be matched against wParam.
      if (m_nFinishTimer != 0 && wParam == m_nFinishTimer) OnFinishTimer();
      if (wParam == kInstallWatchTimerId) OnInstallWatchTimer();
      break;
    case WM_INSTALL_PROGRESS:
      OnInstallProgress(wParam);
      break;
    case WM_INSTALL_END:
      OnInstallThreadEnded(wParam != 0);
      return 0;
    default:
      break;
  }
  LRESULT result = 0;
  if (m_pm.MessageHandler(message, wParam, lParam, result)) return result;
  return CWindowWnd::HandleMessage(message, wParam, lParam);
}

// Shared by WM_CLOSE and SC_CLOSE, so both ways of closing obey the same rule and leave a log
// line.
bool CMainFrame::RefuseClosing() const {
  if (!IsInstalling()) return false;
  WriteLog(3, L"Closing refused: the install is running");
  return true;
}

// The order matters: the paint manager needs the window before the skin is built, and the controls
// must be attached before InitWindow looks them up by name.
LRESULT CMainFrame::OnCreate() {
  HWND hwnd = GetHWND();
  LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
  style &= ~WS_CAPTION;
  style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  ::SetWindowLongW(hwnd, GWL_STYLE, style);

  m_pm.Init(hwnd);
  CDialogBuilder builder;
  // The skin follows the UI language; both skins have to define the control names that InitWindow
  // looks up.
  CControlUI* root = builder.Create(IsChineseUiLanguage() ? L"Skin.xml" : L"Skin-en.xml", this, &m_pm);
  m_pm.AttachDialog(root);  // sizes the window to the skin's 480 x 360
  m_pm.AddNotifier(this);
  SetInstallProgressWindow(hwnd);

  InitWindow();
  return 0;
}

// Fetches the controls once so that the other methods can use the members, then fills in the texts
// and the folder and picks the first page. The names must match the skin files exactly; a misspelt
// one is not noticed at compile time.
void CMainFrame::InitWindow() {
  m_pBtnUIClose = Find(L"BtnUIClose");
  m_pBtnProtocol = Find(L"BtnProtocol");
  m_pBtnUISelectPath = Find(L"BtnUISelectPath");
  m_pEditUIPath = Find(L"EditUIPath");
  m_pVerticalLayoutUIRoot = Find(L"VerticalLayoutUIRoot");
  m_pHLayInstallInitUI = Find(L"HLayInstallInitUI");
  m_pHorizontalLayoutUIChoosePath = Find(L"HorizontalLayoutUIChoosePath");
  m_pHorizontalLayoutUIBottom = Find(L"HorizontalLayoutUIBottom");
  m_pHorizontalLayoutUIProgress = Find(L"HorizontalLayoutUIProgress");
  m_pHLayInstallSucc = Find(L"HLayInstallSucc");
  m_pHLayInstallFailed = Find(L"HLayInstallFailed");
  m_pHorizontalLayoutProtocol = Find(L"HorizontalLayoutProtocol");
  m_pHorizontalLayoutVOKRunning = Find(L"HorizontalLayoutVOKRunning");
  m_pHorizontalLayoutVOKHigherVersion = Find(L"HorizontalLayoutVOKHigherVersion");
  m_pHLVOKInfoButtons = Find(L"HLVOKInfoButtons");
  m_pHLayWindowBG = Find(L"HLayWindowBG");
  m_pBtnVOKInfoContinue = Find(L"BtnVOKInfoContinue");
  m_pBtnVOKInfoCancel = Find(L"BtnVOKInfoCancel");
  m_pBtnStartInstall = Find(L"BtnStartInstall");
  m_pBtnReadProtocolContinue = Find(L"BtnReadProtocolContinue");
  m_pBtnFailedRetry = Find(L"BtnFailedRetry");
  m_pEditProtocol = Find<CRichEditUI>(L"EditProtocol");
  m_pProgressUIInstall = Find<CProgressUI>(L"ProgressUIInstall");
  m_pOptReadProtocol = Find<COptionUI>(L"OptReadProtocol");
  m_pOptCustomInstall = Find<COptionUI>(L"OptCustomInstall");
  m_pLabelProgramName = Find(L"LabelProgramName");
  m_pLableVOKRun1 = Find(L"LableVOKRun1");
  m_pLableVOKHigher1 = Find(L"LableVOKHigher1");
  m_pLabelProgress = Find(L"LabelProgress");
  m_pFailedInfo = Find(L"FailedInfo");

  const std::wstring product = ProductDisplayName();
  // These three texts contain a placeholder for the product name, so they are set here and not
  // left to the skin.
  const std::pair<CControlUI*, LPCWSTR> formatted[] = {
      {m_pLabelProgramName, L"#TEXT_TIP_TITLE"},
      {m_pLableVOKRun1, L"#TEXT_TIP_ALREADY_RUN_F"},
      {m_pLableVOKHigher1, L"#TEXT_TIP_ALREADY_SETUP"},
  };
  for (const auto& [label, key] : formatted)
    if (label != nullptr) label->SetText(FormatLangText(key, {product}).c_str());

  // An earlier install's folder is shown and kept as it was recorded.
  const std::wstring recorded = RecordedInstallPath();
  // Only a recorded folder goes into m_strInstallPath as well; the default folder is merely shown
  // in the edit.
  if (!recorded.empty()) {
    if (m_pEditUIPath != nullptr) m_pEditUIPath->SetText(recorded.c_str());
    m_strInstallPath = recorded;
  } else if (m_pEditUIPath != nullptr) {
    m_pEditUIPath->SetText(DefaultInstallFolder().c_str());
  }

  // Runs after the lookups because it uses the cached controls.
  ChooseFirstPage();
  // Only accepting the agreement enables the install button.
  m_pBtnStartInstall->SetEnabled(false);
}

// Decides between the normal page and two notices. A higher installed version takes precedence, so
// the running programs are looked for only when the version is no obstacle; one of the two running
// is enough for the notice.
void CMainFrame::ChooseFirstPage() {
  // An unreadable version (missing, or too long for the buffer) counts as none installed.
  WCHAR installed[MAX_PATH] = {};
  // The size is passed in bytes: 520 for 260 two-byte characters.
  if (!RegistryReadString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayVersion", installed, sizeof(installed)))
    installed[0] = L'\0';
  CControlUI* notice = nullptr;
  if (IsInstalledVersionHigher(installed, kSetupVersion)) {
    notice = m_pHorizontalLayoutVOKHigherVersion;
  } else if (COXInstallMgr::IsProcessRunning(kClientExe) || COXInstallMgr::IsProcessRunning(kLaunchExe)) {
    notice = m_pHorizontalLayoutVOKRunning;
  }
  // Without a notice the page stays as the skin defines it.
  if (notice == nullptr) return;
  m_pHorizontalLayoutUIBottom->SetVisible(false);
  m_pBtnStartInstall->SetVisible(false);
  notice->SetVisible(true);
  m_pHLVOKInfoButtons->SetVisible(true);
}

// The top 51 pixels drag the window, except over buttons, options and text controls.
LRESULT CMainFrame::OnNcHitTest(LPARAM lParam) {
  // The coordinates are signed: on a monitor left of the primary one the low word may be 0xFFF6,
  // which must become -10 and not 65526.
  POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ::ScreenToClient(GetHWND(), &point);
  RECT client{};
  ::GetClientRect(GetHWND(), &client);
  // The right member is a distance from the right edge, not a coordinate: in a client area 480
  // wide, a value of 30 would end the drag area at x = 449.
  const RECT caption = m_pm.GetCaptionRect();
  if (point.x >= client.left + caption.left && point.x < client.right - caption.right && point.y >= caption.top &&
      point.y < caption.bottom) {
    CControlUI* control = m_pm.FindControl(point);
    if (control != nullptr) {
      LPCWSTR cls = control->GetClass();
      // The comparison is by exact class name, so any other control class inside this strip drags
      // the window.
      if (wcscmp(cls, L"ButtonUI") != 0 && wcscmp(cls, L"OptionUI") != 0 && wcscmp(cls, L"TextUI") != 0)
        return HTCAPTION;
    }
  }
  // Everything else is client area, so the window offers no borders to resize it by.
  return HTCLIENT;
}

// Shows the same number twice, on the bar and as text: 42 gives "42%", the doubled percent sign in
// the format being a literal one.
void CMainFrame::OnInstallProgress(WPARAM percent) {
  m_pProgressUIInstall->SetValue(static_cast<int>(percent));
  WCHAR text[32] = {};
  wsprintfW(text, L"%d%%", static_cast<int>(percent));
  m_pLabelProgress->SetText(text);
}

// Grows the window for a positive delta and shrinks it for a negative one: 360 pixels with a delta
// of 40 become 400. SWP_NOMOVE keeps the top left corner in place, and as SWP_NOZORDER is not
// given, insertAfter takes effect too.
void CMainFrame::ChangeHeight(int delta, HWND insertAfter) {
  RECT rect{};
  ::GetWindowRect(GetHWND(), &rect);
  ::SetWindowPos(GetHWND(), insertAfter, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top + delta,
                 SWP_NOMOVE | SWP_NOACTIVATE);
}
