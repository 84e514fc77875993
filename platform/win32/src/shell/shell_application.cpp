// The shell's Application object. Its ShellExecute opens a program as the desktop shell
// would: with the signed-in user's rights rather than the caller's, and a record of the start
// in shell-starts.log.
#include <unistd.h>

#include <string>
#include <vector>

#include "com/ref_counted.h"
#include "core/json_text.h"
#include "core/machine.h"
#include "firewall/dispatch_object.h"
#include "processes/shell_execute.h"
#include "processes/user_token.h"
#include "shell/desktop_shell.h"
#include "sync/state_file.h"

extern char** environ;

namespace winlayer {
namespace {

// An argument that is not a string, such as an omitted optional one, becomes empty text.
std::wstring TextOf(const VARIANT& value) { return value.vt == VT_BSTR ? FromBstr(value.bstrVal) : std::wstring(); }

// This process's environment with the rights of the desktop's programs, as an ANSI block.
std::string UserEnvironmentBlock() {
  // Read once, so the whole block is built from one answer even if the setting changes meanwhile.
  const bool limited = UserAccountControlOn();
  const std::string token = std::string(kLimitedTokenVariable) + "=";
  std::string block;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // caller's own token entry is left out, which means the new program neither inherits it nor sees
  // it twice.
  for (char** entry = environ; *entry; ++entry)
    if (std::string(*entry).rfind(token, 0) != 0) block += std::string(*entry) + '\0';
  // The entry is added back only when account control is on, whatever the caller's own entry said.
  if (limited) block += token + "1" + '\0';
  // Each entry ends with its own null and one more closes the block: "A=1", null, "B=2", null,
  // null.
  return block + '\0';
}

// Appends one JSON object per line, with the started program's pid and, as "caller", the pid of
// this process. When the log cannot be locked the entry is dropped; nothing is reported, so a
// start that already happened still counts as successful.
void RecordStart(const std::wstring& program, const std::wstring& parameters, const std::wstring& folder, pid_t pid,
                 bool limited) {
  const std::string line = "{\"program\":" + JsonQuoted(program) + ",\"parameters\":" + JsonQuoted(parameters) +
                           ",\"folder\":" + JsonQuoted(folder) + ",\"pid\":" + std::to_string(pid) +
                           ",\"caller\":" + std::to_string(getpid()) +
                           ",\"limited\":" + (limited ? "true" : "false") + "}\n";
  if (auto file = StateFile::Lock(CurrentMachine().root / "shell-starts.log")) file->Append(line);
}

// The automation object behind the shell's Application. ShellExecute, get_Application and Windows
// are implemented; the other methods of the interface answer E_NOTIMPL, and those with out
// parameters leave them untouched. Interface lookup beyond IShellDispatch is left to
// DispatchObject.
class ShellApplication : public DispatchObject<IShellDispatch2> {
 public:
  ShellApplication() : DispatchObject(IID_IShellDispatch2) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    // The base class is constructed with IID_IShellDispatch2 alone, so a request for the older
    // interface it extends is answered here. The caller receives its own reference, hence AddRef.
    if (ppv && riid == IID_IShellDispatch) {
      *ppv = static_cast<IShellDispatch*>(this);
      AddRef();
      return S_OK;
    }
    return DispatchObject::QueryInterface(riid, ppv);
  }

  // Gathers the texts, starts the program through ShellOpen with the rebuilt environment, and
  // records the start only after it succeeded. The last argument, the show setting, is ignored.
  HRESULT STDMETHODCALLTYPE ShellExecute(BSTR File, VARIANT vArgs, VARIANT vDir, VARIANT vOperation,
                                         VARIANT) override {
    const std::wstring file = FromBstr(File), parameters = TextOf(vArgs), folder = TextOf(vDir);
    const std::wstring verb = TextOf(vOperation);
    // Kept in a named variable because ShellOpen receives a bare pointer into it; the string must
    // outlive that call.
    const std::string environment = UserEnvironmentBlock();
    Outcome outcome = ShellOpen(verb.c_str(), file.c_str(), parameters.c_str(), folder.c_str(), environment.data());
    // Success without a child process also returns here: HRESULT_FROM_WIN32(ERROR_SUCCESS) is
    // S_OK, and with no pid there is nothing to record.
    if (outcome.error != ERROR_SUCCESS || !outcome.child) return HRESULT_FROM_WIN32(outcome.error);
    // The limited flag comes from the same question that decided whether the token entry went into
    // the environment.
    RecordStart(file, parameters, folder, outcome.child->Key().pid, UserAccountControlOn());
    return S_OK;
  }

  // The object is its own application, so it hands out itself with an added reference that the
  // caller must release.
  HRESULT STDMETHODCALLTYPE get_Application(IDispatch** ppid) override {
    if (!ppid) return E_POINTER;
    *ppid = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Parent(IDispatch**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE NameSpace(VARIANT, Folder**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE BrowseForFolder(long, BSTR, long, VARIANT, Folder**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Windows(IDispatch** ppid) override {
    if (!ppid) return E_POINTER;
    // The null check comes first because the pointer is passed on as a plain void**. Asking for
    // IID_IDispatch keeps the returned interface in step with the type of ppid.
    return CreateShellWindows(IID_IDispatch, reinterpret_cast<void**>(ppid));
  }
  HRESULT STDMETHODCALLTYPE Open(VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Explore(VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE MinimizeAll() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE UndoMinimizeALL() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE FileRun() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CascadeWindows() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TileVertically() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TileHorizontally() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ShutdownWindows() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Suspend() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EjectPC() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetTime() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TrayProperties() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Help() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE FindFiles() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE FindComputer() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RefreshMenu() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ControlPanelItem(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IsRestricted(BSTR, BSTR, long*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE FindPrinter(BSTR, BSTR, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSystemInformation(BSTR, VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ServiceStart(BSTR, VARIANT, VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ServiceStop(BSTR, VARIANT, VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IsServiceRunning(BSTR, VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CanStartStopService(BSTR, VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ShowBrowserBar(BSTR, VARIANT, VARIANT*) override { return E_NOTIMPL; }
};

}  // namespace

HRESULT CreateShellApplication(REFIID riid, void** ppv) { return HandOut(new ShellApplication(), riid, ppv); }

}  // namespace winlayer
