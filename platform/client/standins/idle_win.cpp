// Stand-in for a program of the installed client that the setup only detects and ends
// ("QuilletPlugin.exe", "qor-browser-page.exe", and "Corvexa.exe" until the launcher is
// built), for Windows: it sleeps until the process is terminated.
#include <windows.h>

int main() {
  for (;;) Sleep(INFINITE);
}
