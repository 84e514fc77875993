// For the Wine checks: the wizard's window as a screen reader sees it, through MSAA from
// another process. Finds the window of class "UIOXInstallMainFrame" titled "Corvexa" and,
// printing UTF-8 lines of tab-separated fields:
//   accessible_tree tree            one line per child, 0 (the window) first:
//                                   "child", number, role, state (hex), left,top,width,height,
//                                   name, value, default action
//   accessible_tree hit X Y         "hit", the child at that screen point
//   accessible_tree press N         "press", the result (hex) of child N's default action
//   accessible_tree events STOPFILE the window's WinEvents until the file exists:
//                                   "event", event (hex), child, the child's name
#include "win32/api.h"

#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void PrintLine(const std::wstring& fields) {
  const std::wstring line = fields + L"\n";
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(bytes > 0 ? bytes : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), utf8.data(), bytes, nullptr, nullptr);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

std::wstring Hex(long value) {
  wchar_t text[16] = {};
  swprintf(text, 16, L"%lx", static_cast<unsigned long>(value));
  return text;
}

VARIANT Child(long number) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = number;
  return v;
}

// A text property; an empty text for none. Tabs and line breaks become blanks.
template <typename Get>
std::wstring TextOf(Get get) {
  BSTR text = nullptr;
  std::wstring out;
  if (SUCCEEDED(get(&text)) && text) out.assign(text, SysStringLen(text));
  SysFreeString(text);
  for (wchar_t& c : out)
    if (c == L'\t' || c == L'\n' || c == L'\r') c = L' ';
  return out;
}

class Window {
 public:
  Window() : hwnd_(FindWindowW(L"UIOXInstallMainFrame", L"Corvexa")) {
    if (hwnd_)
      AccessibleObjectFromWindow(hwnd_, DWORD(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void**>(&object_));
  }
  ~Window() {
    if (object_) object_->Release();
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  HWND Handle() const { return hwnd_; }
  IAccessible* Object() const { return object_; }

 private:
  HWND hwnd_;
  IAccessible* object_ = nullptr;
};

int PrintTree(IAccessible& object) {
  long count = 0;
  if (FAILED(object.get_accChildCount(&count))) return 1;
  for (long n = 0; n <= count; ++n) {
    VARIANT child = Child(n), role, state;
    VariantInit(&role);
    VariantInit(&state);
    object.get_accRole(child, &role);
    object.get_accState(child, &state);
    long left = 0, top = 0, width = 0, height = 0;
    object.accLocation(&left, &top, &width, &height, child);
    PrintLine(L"child\t" + std::to_wstring(n) + L"\t" + Hex(role.vt == VT_I4 ? role.lVal : -1) + L"\t" +
              Hex(state.vt == VT_I4 ? state.lVal : -1) + L"\t" + std::to_wstring(left) + L"," + std::to_wstring(top) +
              L"," + std::to_wstring(width) + L"," + std::to_wstring(height) + L"\t" +
              TextOf([&](BSTR* t) { return object.get_accName(child, t); }) + L"\t" +
              TextOf([&](BSTR* t) { return object.get_accValue(child, t); }) + L"\t" +
              TextOf([&](BSTR* t) { return object.get_accDefaultAction(child, t); }));
  }
  return 0;
}

struct Arrival {
  DWORD event;
  HWND hwnd;
  LONG object;
  LONG child;
};
HWND g_window = nullptr;
std::vector<Arrival> g_arrivals;

// Only recorded: resolving pumps messages, which may bring the next callback meanwhile.
void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
  if (hwnd == g_window && object == OBJID_CLIENT) g_arrivals.push_back({event, hwnd, object, child});
}

int FollowEvents(const Window& window, const wchar_t* stopFile) {
  g_window = window.Handle();
  DWORD process = 0;
  GetWindowThreadProcessId(window.Handle(), &process);
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_VALUECHANGE, nullptr, OnEvent, process, 0,
                                       WINEVENT_OUTOFCONTEXT);
  if (!hook) return 1;
  PrintLine(L"following");
  size_t resolved = 0;
  while (GetFileAttributesW(stopFile) == INVALID_FILE_ATTRIBUTES) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    while (resolved < g_arrivals.size()) {
      const Arrival a = g_arrivals[resolved++];
      IAccessible* object = nullptr;
      VARIANT child;
      VariantInit(&child);
      std::wstring name;
      if (SUCCEEDED(AccessibleObjectFromEvent(a.hwnd, DWORD(a.object), DWORD(a.child), &object, &child)) && object) {
        name = TextOf([&](BSTR* t) { return object->get_accName(child, t); });
        object->Release();
      }
      PrintLine(L"event\t" + Hex(long(a.event)) + L"\t" + std::to_wstring(a.child) + L"\t" + name);
    }
  }
  UnhookWinEvent(hook);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  CoInitialize(nullptr);
  const std::string mode = argv[1];
  int code = 1;
  {
    Window window;
    if (!window.Object()) {
      PrintLine(L"no window");
    } else if (mode == "tree") {
      code = PrintTree(*window.Object());
    } else if (mode == "hit" && argc == 4) {
      VARIANT child;
      VariantInit(&child);
      HRESULT hr = window.Object()->accHitTest(std::atol(argv[2]), std::atol(argv[3]), &child);
      PrintLine(L"hit\t" + std::to_wstring(hr == S_OK && child.vt == VT_I4 ? child.lVal : -1));
      code = 0;
    } else if (mode == "press" && argc == 3) {
      PrintLine(L"press\t" + Hex(window.Object()->accDoDefaultAction(Child(std::atol(argv[2])))));
      code = 0;
    } else if (mode == "events" && argc == 3) {
      std::wstring stop(argv[2], argv[2] + std::char_traits<char>::length(argv[2]));
      code = FollowEvents(window, stop.c_str());
    } else {
      code = 2;
    }
  }
  CoUninitialize();
  return code;
}
