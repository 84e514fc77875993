// CPaintManagerUI for one window: the tree, notifications, lookups and snapshots.
#include "skinui/paint_manager.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <type_traits>

#include "access/access_tree.h"
#include "manager/host_link.h"
#include "manager/manager_state.h"
#include "render/png_file.h"
#include "resources/text.h"
#include "skinui/control.h"

namespace {

std::filesystem::path FilePath(std::wstring_view name) {
  // Where paths are wide, the name is used as it is; elsewhere it is converted to UTF-8.
  if constexpr (std::is_same_v<std::filesystem::path::value_type, wchar_t>) return std::filesystem::path(name);
  else return std::filesystem::path(skinui::ToUtf8(name));
}

// Counts from the steady clock's own start, so only differences mean anything, and the 32-bit
// value wraps after about 49.7 days.
DWORD Milliseconds() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return DWORD(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace

CPaintManagerUI::CPaintManagerUI() : state_(std::make_unique<skinui::ManagerState>()) {
  state_->access = std::make_shared<skinui::AccessTree>(*this);
}

// Hosts may hold the access tree longer than the manager, so it is told to forget before the state
// and its controls are destroyed.
CPaintManagerUI::~CPaintManagerUI() { state_->access->Forget(); }

void CPaintManagerUI::Init(HWND window) { state_->window = window; }

// Takes ownership of the tree and deletes the one attached before. The skin must be loaded by now,
// as its sizes are read here, and the host is reached only if Init has set a window with a
// registered link.
bool CPaintManagerUI::AttachDialog(CControlUI* root) {
  if (!root) return false;
  state_->root.reset(root);
  // These pointed into the previous tree.
  state_->hot = state_->captured = state_->focused = nullptr;
  state_->focusCheck = false;
  root->Attach(this, nullptr);
  const skinui::WindowSkin& skin = state_->skin;
  // Set here as well as through the host, so that a manager without a window has an area to lay
  // out. A skin lacking either dimension leaves the client size as it was.
  if (skin.size.cx > 0 && skin.size.cy > 0) state_->client = skin.size;
  if (skinui::HostLink* host = state_->Host()) {
    host->SetMinimumSize(skin.minSize);
    host->SetTransparent(skin.transparent);
    if (skin.size.cx > 0 && skin.size.cy > 0) host->ResizeClient(skin.size);
  }
  state_->RequestLayout();
  return true;
}

CControlUI* CPaintManagerUI::GetRoot() const { return state_->root.get(); }

// Refuses null and duplicates, so a receiver hears each notification once and a single
// RemoveNotifier is enough.
bool CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
  auto& list = state_->notifiers;
  if (!notifier || std::find(list.begin(), list.end(), notifier) != list.end()) return false;
  list.push_back(notifier);
  return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
  auto& list = state_->notifiers;
  auto found = std::find(list.begin(), list.end(), notifier);
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

void CPaintManagerUI::SendNotify(CControlUI* sender, LPCWSTR type, WPARAM wParam, LPARAM lParam) {
  TNotifyUI msg{type ? type : L"", sender, Milliseconds(), state_->lastMouse, wParam, lParam};
  // A receiver may add or remove receivers while being told.
  auto receivers = state_->notifiers;
  for (INotifyUI* receiver : receivers) receiver->Notify(msg);
}

CControlUI* CPaintManagerUI::FindControl(LPCWSTR name) const {
  if (!name || !state_->root) return nullptr;
  return state_->root->ControlNamed(name);
}

CControlUI* CPaintManagerUI::FindControl(POINT point) const {
  if (!state_->root) return nullptr;
  // A pending layout is done first, so the point is tested against current positions.
  state_->UpdateLayout();
  return state_->root->ControlAt(point);
}

RECT CPaintManagerUI::GetCaptionRect() const { return state_->skin.caption; }

SIZE CPaintManagerUI::GetInitSize() const { return state_->skin.size; }

SIZE CPaintManagerUI::GetMinInfo() const { return state_->skin.minSize; }

SIZE CPaintManagerUI::GetClientSize() const { return state_->client; }

bool CPaintManagerUI::SaveSnapshot(LPCWSTR pngFile) {
  if (!pngFile) return false;
  // Draws only what is out of date; the canvas still holds the rest. The dirty area is used up
  // here, yet a later WM_PAINT presents the same canvas, so the window loses nothing.
  state_->Render();
  return skinui::WritePng(state_->canvas, FilePath(pngFile));
}
