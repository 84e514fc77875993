// Stand-in for a program of the installed client that the setup only detects and ends
// ("QuilletPlugin.exe", "qor-browser-page.exe", and "Corvexa.exe" until the launcher is
// built): it does nothing until a signal ends it.
#include <unistd.h>

int main() {
  for (;;) pause();
}
