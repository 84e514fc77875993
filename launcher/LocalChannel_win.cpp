#include <optional>
#include <vector>

#include "LocalChannel.h"
#include "Win32Handle.h"

namespace {

// Who a process runs as: its token's user and its logon session.
struct Identity {
  std::vector<BYTE> user;  // the user's SID
  DWORD session = 0;
};

std::optional<Identity> identityOf(HANDLE process) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return std::nullopt;
  Win32Handle owned(token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return std::nullopt;
  const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
  Identity identity;
  const BYTE* bytes = static_cast<const BYTE*>(sid);
  identity.user.assign(bytes, bytes + GetLengthSid(sid));
  DWORD length = 0;
  if (!GetTokenInformation(token, TokenSessionId, &identity.session, sizeof identity.session, &length))
    return std::nullopt;
  return identity;
}

std::optional<Identity> identityOf(DWORD pid) {
  Win32Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return std::nullopt;
  return identityOf(process.get());
}

std::wstring pipePath(const QString& name) { return (QStringLiteral("\\\\.\\pipe\\") + name).toStdWString(); }

// A security descriptor owned by the token's user whose list grants everything to that user
// and nothing to anyone else (as Qt's user-only server does); it refers to storage of its
// own, so it lives as long as this object.
class UserOnlyDescriptor {
 public:
  UserOnlyDescriptor() {
    std::optional<Identity> self = identityOf(GetCurrentProcess());
    if (!self) return;
    user = self->user;
    acl.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + user.size());
    auto* list = reinterpret_cast<PACL>(acl.data());
    valid = InitializeAcl(list, static_cast<DWORD>(acl.size()), ACL_REVISION) &&
            AddAccessAllowedAce(list, ACL_REVISION, FILE_ALL_ACCESS, user.data()) &&
            InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
            SetSecurityDescriptorOwner(&descriptor, user.data(), FALSE) &&
            SetSecurityDescriptorDacl(&descriptor, TRUE, list, FALSE);
  }
  SECURITY_ATTRIBUTES* attributes() {
    if (!valid) return nullptr;
    security = {sizeof security, &descriptor, FALSE};
    return &security;
  }

 private:
  std::vector<BYTE> user;
  std::vector<BYTE> acl;
  SECURITY_DESCRIPTOR descriptor = {};
  SECURITY_ATTRIBUTES security = {};
  bool valid = false;
};

}  // namespace

bool listenForUser(QLocalServer& server, const QString& name, QString& error) {
  // A pipe name is shared by every instance created under it, whoever created the first one.
  // This process creates the first instance itself (with the same type and instance count
  // as the server's), so a pipe that someone set up earlier under the name is seen here
  // instead of being joined; the server's own instances then keep the pipe and this one goes.
  UserOnlyDescriptor descriptor;
  SECURITY_ATTRIBUTES* security = descriptor.attributes();
  if (!security) {
    error = QStringLiteral("the user's security descriptor cannot be built");
    return false;
  }
  HANDLE first = CreateNamedPipeW(pipePath(name).c_str(),
                                  PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
                                  PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES, 0, 0, 0,
                                  security);
  if (first == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    error = code == ERROR_ACCESS_DENIED ? QStringLiteral("the name is held by another program's pipe")
                                        : QStringLiteral("the pipe cannot be created (error %1)").arg(code);
    return false;
  }
  const Win32Handle held(first);
  server.setSocketOptions(QLocalServer::UserAccessOption);
  if (server.listen(name)) return true;
  error = server.errorString();
  return false;
}

bool connectToServer(QLocalSocket& socket, const QString& name, int timeoutMs) {
  // Opened here rather than by Qt: Qt's own connection lets the server impersonate this
  // process, and only identification is to be allowed.
  const std::wstring path = pipePath(name);
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs > 0 ? timeoutMs : 0);
  HANDLE pipe = INVALID_HANDLE_VALUE;
  for (;;) {
    pipe = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
    if (pipe != INVALID_HANDLE_VALUE) break;
    const ULONGLONG now = GetTickCount64();
    if (GetLastError() != ERROR_PIPE_BUSY || now >= deadline) return false;
    // Every instance is busy: wait for one to be free, then race for it again.
    WaitNamedPipeW(path.c_str(), static_cast<DWORD>(deadline - now));
  }
  if (socket.setSocketDescriptor(reinterpret_cast<qintptr>(pipe), QLocalSocket::ConnectedState,
                                 QIODevice::ReadWrite))
    return true;
  CloseHandle(pipe);
  return false;
}

QString untrustedPeer(const QLocalSocket& socket, PeerRole role) {
  const auto pipe = reinterpret_cast<HANDLE>(socket.socketDescriptor());
  ULONG pid = 0;
  const bool known = role == PeerRole::Server ? GetNamedPipeServerProcessId(pipe, &pid)
                                              : GetNamedPipeClientProcessId(pipe, &pid);
  const char* side = role == PeerRole::Server ? "server" : "client";
  if (!known) return QStringLiteral("the %1 process cannot be identified (error %2)").arg(side).arg(GetLastError());
  // Process 0 is never a pipe's end on Windows; a system that answers 0 (Wine does, for every
  // pipe) names no process to check, and a copy there talks as before.
  if (pid == 0) return {};
  const std::optional<Identity> self = identityOf(GetCurrentProcess());
  const std::optional<Identity> peer = identityOf(pid);
  if (!self || !peer) return QStringLiteral("the %1 process %2 cannot be asked who runs it").arg(side).arg(pid);
  if (self->user != peer->user) return QStringLiteral("the %1 process %2 runs as another user").arg(side).arg(pid);
  if (self->session != peer->session)
    return QStringLiteral("the %1 process %2 runs in logon session %3, not %4")
        .arg(side)
        .arg(pid)
        .arg(peer->session)
        .arg(self->session);
  return {};
}
