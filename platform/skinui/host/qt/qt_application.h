// The Qt application the host's windows live in: made on first use when the program has
// none (offscreen when there is no display), with the real dialogs installed while a
// display is there.
#pragma once

namespace skinui::qt {

// False when no widget application can exist in this process (a non-widget Qt
// application was made elsewhere).
bool EnsureApplication();
// True when windows are not shown on a display (the offscreen or minimal platform).
bool IsHeadless();

}  // namespace skinui::qt
