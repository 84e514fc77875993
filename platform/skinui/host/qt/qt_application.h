// The Qt application the host's windows and dialogs live in: made on first use when the
// program has none (offscreen when there is no display).
#pragma once

namespace skinui::qt {

// True when windows would not be shown on a display: the offscreen or minimal platform is
// chosen, or there is no display to connect to. Known before the application exists.
bool WithoutDisplay();

// False when no widget application can exist in this process (a non-widget Qt
// application was made elsewhere).
bool EnsureApplication();
// True when windows are not shown on a display (the offscreen or minimal platform).
bool IsHeadless();

}  // namespace skinui::qt
