#include "processes/session.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "win32/errors.h"
#include "win32/processes.h"

namespace winlayer {
namespace {

constexpr DWORD kDefaultSession = 1;
constexpr char kVariable[] = "WINLAYER_SESSION_ID=";

}  // namespace

DWORD SessionOfProcess(pid_t pid, DWORD* session) {
  if (pid == 0) {  // the idle process lives in session 0, as on Windows
    *session = 0;
    return ERROR_SUCCESS;
  }
  std::string base = "/proc/" + std::to_string(pid);
  std::ifstream environment(base + "/environ", std::ios::binary);
  if (!environment) {
    std::ifstream stat(base + "/stat");
    return stat ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER;
  }
  std::string text((std::istreambuf_iterator<char>(environment)), std::istreambuf_iterator<char>());
  *session = kDefaultSession;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\0', start);
    if (end == std::string::npos) end = text.size();
    std::string entry = text.substr(start, end - start);
    if (entry.rfind(kVariable, 0) == 0) {
      const char* value = entry.c_str() + sizeof kVariable - 1;
      char* stop = nullptr;
      unsigned long id = std::strtoul(value, &stop, 10);
      if (stop != value && *stop == '\0') *session = static_cast<DWORD>(id);
    }
    start = end + 1;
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
