// The machine's languages.
#include "core/machine.h"
#include "win32/system.h"

// The user and system queries read the same setting, so they agree.
LANGID WINAPI GetUserDefaultUILanguage() { return winlayer::CurrentMachine().uiLanguage; }
LANGID WINAPI GetSystemDefaultUILanguage() { return winlayer::CurrentMachine().uiLanguage; }
LANGID WINAPI GetUserDefaultLangID() { return winlayer::CurrentMachine().uiLanguage; }
LANGID WINAPI GetSystemDefaultLangID() { return winlayer::CurrentMachine().uiLanguage; }
// A LANGID used as an LCID leaves the sort bits zero, the default sort order.
LCID WINAPI GetUserDefaultLCID() { return winlayer::CurrentMachine().uiLanguage; }
