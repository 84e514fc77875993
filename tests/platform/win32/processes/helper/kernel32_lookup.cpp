// Looks ProcessIdToSessionId up the way the launcher does and prints its answer for this
// process ("unresolved" when the library or the function is not found).
#include <unistd.h>

#include <QLibrary>
#include <cstdio>

int main() {
  using SessionFunction = int (*)(unsigned int, unsigned int*);
  auto function = reinterpret_cast<SessionFunction>(QLibrary::resolve(QStringLiteral("kernel32"), "ProcessIdToSessionId"));
  if (!function) {
    std::printf("unresolved\n");
    return 1;
  }
  unsigned int session = 0;
  if (!function(static_cast<unsigned int>(getpid()), &session)) {
    std::printf("failed\n");
    return 1;
  }
  std::printf("%u\n", session);
  return 0;
}
