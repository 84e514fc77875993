/*
 * Answers which logon session a process belongs to by reading WINLAYER_SESSION_ID from its start
 * environment. ProcessIdToSessionId wraps SessionOfProcess, turns its error code into SetLastError
 * and FALSE, and writes the caller's variable only on success.
 */
#include "processes/session.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "processes/host_environment.h"
#include "win32/errors.h"
#include "win32/processes.h"

namespace winlayer {
namespace {

constexpr DWORD kDefaultSession = 1;
constexpr char kVariable[] = "WINLAYER_SESSION_ID";

}  // namespace

DWORD SessionOfProcess(pid_t pid, DWORD* session) {
  if (pid == 0) {  // the idle process lives in session 0, as on Windows
    *session = 0;
    return ERROR_SUCCESS;
  }
  HostEnvironment environment = ReadHostEnvironment(pid);
  if (!environment.readable) {
    // An unreadable environment has two causes: when the process's stat file still opens, the
    // process exists and access was refused, otherwise there is no such process.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    return stat ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER;
  }
  *session = kDefaultSession;
  if (auto value = environment.Get(kVariable)) {
    char* stop = nullptr;
    unsigned long id = std::strtoul(value->c_str(), &stop, 10);
    // The number must run to the end of the value: "3" gives session 3, while "3x" or an empty
    // value keeps session 1.
    if (stop != value->c_str() && *stop == '\0') *session = static_cast<DWORD>(id);
  }
  return ERROR_SUCCESS;
}

}  // namespace winlayer

BOOL WINAPI ProcessIdToSessionId(DWORD dwProcessId, DWORD* pSessionId) {
  DWORD session = 0;
  DWORD error = pSessionId ? winlayer::SessionOfProcess(static_cast<pid_t>(dwProcessId), &session)
                           : static_cast<DWORD>(ERROR_INVALID_PARAMETER);
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return FALSE;
  }
  *pSessionId = session;
  return TRUE;
}
