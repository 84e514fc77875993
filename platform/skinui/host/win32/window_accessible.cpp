/*
 * Answers screen-reader calls about one window and its controls from a shared AccessTree, asking
 * the tree anew on each query instead of keeping copies. Child 0 (CHILDID_SELF) is the window
 * itself, and 1 up to the tree's count are its controls. Methods given a child number check it
 * through Resolve, or through Describe when they also need the control's data. A client may keep
 * the object after the window is gone; queries then return CO_E_OBJNOTCONNECTED. The reference
 * count alone decides when the object is deleted.
 */
#include "window_accessible.h"

#include <string>

#include "system_oleacc.h"

namespace skinui::win32 {
namespace {

LONG RoleOf(AccessRole role) {
  switch (role) {
    case AccessRole::PushButton: return ROLE_SYSTEM_PUSHBUTTON;
    case AccessRole::CheckButton: return ROLE_SYSTEM_CHECKBUTTON;
    case AccessRole::EditableText: return ROLE_SYSTEM_TEXT;
    case AccessRole::ProgressBar: return ROLE_SYSTEM_PROGRESSBAR;
    // Leaves the switch for the common return, which also serves a role not listed here.
    case AccessRole::StaticText: break;
  }
  return ROLE_SYSTEM_STATICTEXT;
}

// The flags are independent bits, so a checked box that can take the focus reports both at once.
LONG StateOf(const AccessItem& item) {
  LONG state = 0;
  if (item.focusable) state |= STATE_SYSTEM_FOCUSABLE;
  if (item.focused) state |= STATE_SYSTEM_FOCUSED;
  if (item.checked) state |= STATE_SYSTEM_CHECKED;
  if (item.unavailable) state |= STATE_SYSTEM_UNAVAILABLE;
  if (item.invisible) state |= STATE_SYSTEM_INVISIBLE;
  if (item.isDefault) state |= STATE_SYSTEM_DEFAULT;
  if (item.readOnly) state |= STATE_SYSTEM_READONLY;
  return state;
}

void SetChild(VARIANT* out, int child) {
  VariantInit(out);
  out->vt = VT_I4;
  out->lVal = child;
}

// An empty text is no text: S_FALSE with a null string, as MSAA clients expect.
HRESULT Text(const std::wstring& text, BSTR* out) {
  *out = nullptr;
  if (text.empty()) return S_FALSE;
  *out = SysAllocStringLen(text.data(), UINT(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

WindowAccessible::WindowAccessible(std::shared_ptr<AccessTree> tree, HWND window)
    : tree_(std::move(tree)), window_(window) {}

// IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all three. The
// output is nulled before the check, so a refused caller never holds a stale pointer.
HRESULT WindowAccessible::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid != __uuidof(IUnknown) && iid != __uuidof(IDispatch) && iid != __uuidof(IAccessible)) return E_NOINTERFACE;
  *object = static_cast<IAccessible*>(this);
  AddRef();
  return S_OK;
}

ULONG WindowAccessible::AddRef() { return ULONG(InterlockedIncrement(&references_)); }

// The new count is kept in a local because the member is gone after the delete.
ULONG WindowAccessible::Release() {
  LONG left = InterlockedDecrement(&references_);
  if (left == 0) delete this;
  return ULONG(left);
}

// Zero type infos tells clients that there is no late binding, in keeping with the E_NOTIMPL of
// the three IDispatch methods below.
HRESULT WindowAccessible::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT WindowAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT WindowAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT WindowAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return E_NOTIMPL;
}

// Checks the tree's window as well as the handle, so a tree that no longer belongs to this window
// counts as disconnected.
bool WindowAccessible::Connected() const { return tree_->Window() == window_ && IsWindow(window_); }

// Accepts 0 to Count() inclusive: with 3 controls, 0 to 3 pass and 4 gives E_INVALIDARG. On
// failure number is left unset, so callers must test the result first.
HRESULT WindowAccessible::Resolve(const VARIANT& child, int& number) const {
  if (!Connected()) return CO_E_OBJNOTCONNECTED;
  if (child.vt != VT_I4 || child.lVal < 0 || child.lVal > tree_->Count()) return E_INVALIDARG;
  number = int(child.lVal);
  return S_OK;
}

// For the window itself this succeeds without filling item, so callers must look at number before
// they use item. A number in range can still fail when the tree has no item for it.
HRESULT WindowAccessible::Describe(const VARIANT& child, int& number, AccessItem& item) const {
  HRESULT result = Resolve(child, number);
  if (FAILED(result) || number == CHILDID_SELF) return result;
  std::optional<AccessItem> found = tree_->Item(number);
  if (!found) return E_INVALIDARG;
  item = *found;
  return S_OK;
}

// The parent of this client object is the standard OBJID_WINDOW object of the same window, not
// that of a parent window.
HRESULT WindowAccessible::get_accParent(IDispatch** parent) {
  if (!parent) return E_POINTER;
  *parent = nullptr;
  if (!Connected()) return CO_E_OBJNOTCONNECTED;
  // Served only where oleacc.dll was loaded.
  return SystemOleacc::Get()->accessibleObjectFromWindow(window_, DWORD(OBJID_WINDOW), __uuidof(IDispatch),
                                                          reinterpret_cast<void**>(parent));
}

HRESULT WindowAccessible::get_accChildCount(long* count) {
  if (!count) return E_POINTER;
  if (!Connected()) return CO_E_OBJNOTCONNECTED;
  *count = tree_->Count();
  return S_OK;
}

// The children are simple elements: the parent answers for them.
HRESULT WindowAccessible::get_accChild(VARIANT child, IDispatch** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  int number = 0;
  HRESULT result = Resolve(child, number);
  return FAILED(result) ? result : S_FALSE;
}

HRESULT WindowAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  int number = 0;
  AccessItem item;
  HRESULT result = Describe(child, number, item);
  if (FAILED(result)) return result;
  if (number == CHILDID_SELF) {
    WCHAR title[256] = {};
    // A title longer than 255 characters is cut, as the last place in the buffer holds the null.
    GetWindowTextW(window_, title, int(std::size(title)));
    return Text(title, name);
  }
  return Text(item.name, name);
}

HRESULT WindowAccessible::get_accValue(VARIANT child, BSTR* value) {
  if (!value) return E_POINTER;
  *value = nullptr;
  int number = 0;
  AccessItem item;
  HRESULT result = Describe(child, number, item);
  if (FAILED(result)) return result;
  return number == CHILDID_SELF ? S_FALSE : Text(item.value, value);
}

// No descriptions are kept: a valid child gets S_FALSE with a null string, a bad one the error
// from Resolve. Help and keyboard shortcut answer through this method too.
HRESULT WindowAccessible::get_accDescription(VARIANT child, BSTR* description) {
  if (!description) return E_POINTER;
  *description = nullptr;
  int number = 0;
  HRESULT result = Resolve(child, number);
  return FAILED(result) ? result : S_FALSE;
}

HRESULT WindowAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_POINTER;
  VariantInit(role);
  int number = 0;
  AccessItem item;
  HRESULT result = Describe(child, number, item);
  if (FAILED(result)) return result;
  role->vt = VT_I4;
  role->lVal = number == CHILDID_SELF ? ROLE_SYSTEM_CLIENT : RoleOf(item.role);
  return S_OK;
}

HRESULT WindowAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_POINTER;
  // Left as VT_EMPTY if the query fails, so the caller gets a valid VARIANT either way.
  VariantInit(state);
  int number = 0;
  AccessItem item;
  HRESULT result = Describe(child, number, item);
  if (FAILED(result)) return result;
  state->vt = VT_I4;
  if (number != CHILDID_SELF) {
    state->lVal = StateOf(item);
    // A control has the focus only while its window has it.
    if (GetFocus() != window_) state->lVal &= ~LONG(STATE_SYSTEM_FOCUSED);
    return S_OK;
  }
  // The window has no AccessItem, so its state is put together from what the system reports at
  // this moment.
  state->lVal = STATE_SYSTEM_FOCUSABLE;
  if (GetFocus() == window_) state->lVal |= STATE_SYSTEM_FOCUSED;
  if (!IsWindowVisible(window_)) state->lVal |= STATE_SYSTEM_INVISIBLE;
  return S_OK;
}

HRESULT WindowAccessible::get_accHelp(VARIANT child, BSTR* help) { return get_accDescription(child, help); }

HRESULT WindowAccessible::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
  if (file) *file = nullptr;
  if (topic) *topic = -1;
  int number = 0;
  HRESULT result = Resolve(child, number);
  return FAILED(result) ? result : S_FALSE;
}

HRESULT WindowAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  return get_accDescription(child, shortcut);
}

// S_FALSE with an empty VARIANT means that the focus is in another window. A 0 from Focused()
// reads as CHILDID_SELF, the window itself.
HRESULT WindowAccessible::get_accFocus(VARIANT* child) {
  if (!child) return E_POINTER;
  VariantInit(child);
  if (!Connected()) return CO_E_OBJNOTCONNECTED;
  if (GetFocus() != window_) return S_FALSE;
  SetChild(child, tree_->Focused());
  return S_OK;
}

// Selection is not offered: a connected window reports none.
HRESULT WindowAccessible::get_accSelection(VARIANT* children) {
  if (!children) return E_POINTER;
  VariantInit(children);
  return Connected() ? S_FALSE : CO_E_OBJNOTCONNECTED;
}

HRESULT WindowAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_POINTER;
  *action = nullptr;
  int number = 0;
  AccessItem item;
  HRESULT result = Describe(child, number, item);
  if (FAILED(result)) return result;
  return number == CHILDID_SELF ? S_FALSE : Text(item.defaultAction, action);
}

HRESULT WindowAccessible::accSelect(long flags, VARIANT child) {
  int number = 0;
  HRESULT result = Resolve(child, number);
  if (FAILED(result)) return result;
  // The flags must be exactly SELFLAG_TAKEFOCUS; a combination with any selection flag is refused.
  if (flags != SELFLAG_TAKEFOCUS) return E_INVALIDARG;
  SetFocus(window_);
  // The window was given the focus first because a control is reported as focused only while its
  // window is. S_FALSE means that the tree did not move the focus to the child.
  return number == CHILDID_SELF || tree_->Focus(number) ? S_OK : S_FALSE;
}

// Item places are in client coordinates and clients expect screen ones. A control at (10,
// 20)-(110, 50) in a window whose client area starts at (300, 200) gives left 310, top 220, width
// 100, height 30.
HRESULT WindowAccessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
  if (!left || !top || !width || !height) return E_POINTER;
  *left = *top = *width = *height = 0;
  int number = 0;
  AccessItem item;
  HRESULT result = Describe(child, number, item);
  if (FAILED(result)) return result;
  RECT place = item.location;
  // The item is still empty for the window, so its client rectangle takes the place of the item's.
  if (number == CHILDID_SELF) GetClientRect(window_, &place);
  else if (item.invisible) return S_FALSE;
  POINT origin{0, 0};
  ClientToScreen(window_, &origin);
  *left = place.left + origin.x;
  *top = place.top + origin.y;
  *width = place.right - place.left;
  *height = place.bottom - place.top;
  return S_OK;
}

// Moves by child number, with 0 standing for no target. With 3 controls, next from 2 is 3, while
// next from 3 and previous from 1 both come to 0 and return S_FALSE. Directions not handled here,
// such as up or left, end the same way.
HRESULT WindowAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
  if (!end) return E_POINTER;
  VariantInit(end);
  int number = 0;
  HRESULT result = Resolve(start, number);
  if (FAILED(result)) return result;
  const int count = tree_->Count();
  int to = 0;
  if (number == CHILDID_SELF) {
    if (direction == NAVDIR_FIRSTCHILD) to = count > 0 ? 1 : 0;
    else if (direction == NAVDIR_LASTCHILD) to = count;
  } else if (direction == NAVDIR_NEXT) {
    to = number < count ? number + 1 : 0;
  } else if (direction == NAVDIR_PREVIOUS) {
    to = number - 1;
  }
  if (to <= 0) return S_FALSE;
  SetChild(end, to);
  return S_OK;
}

HRESULT WindowAccessible::accHitTest(long x, long y, VARIANT* child) {
  if (!child) return E_POINTER;
  VariantInit(child);
  if (!Connected()) return CO_E_OBJNOTCONNECTED;
  POINT point{x, y};
  ScreenToClient(window_, &point);
  RECT client{};
  GetClientRect(window_, &client);
  // PtInRect leaves out the right and bottom edges, so in a client area 100 wide x = 99 is inside
  // and x = 100 is not.
  if (!PtInRect(&client, point)) return S_FALSE;
  SetChild(child, tree_->At(point));
  return S_OK;
}

HRESULT WindowAccessible::accDoDefaultAction(VARIANT child) {
  int number = 0;
  HRESULT result = Resolve(child, number);
  if (FAILED(result)) return result;
  // The window itself has no default action, and a tree that declines to act gives the same error.
  return number != CHILDID_SELF && tree_->DoDefaultAction(number) ? S_OK : DISP_E_MEMBERNOTFOUND;
}

// Names and values are read-only to clients.
HRESULT WindowAccessible::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }

HRESULT WindowAccessible::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }

}  // namespace skinui::win32
