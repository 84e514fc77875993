// The toolkit's dialog presenter, when one is installed (win32/ext/hostwindow.h).
#pragma once

#include "win32/ext/hostwindow.h"

namespace winlayer {

ext::DialogPresenter* CurrentPresenter();

}  // namespace winlayer
