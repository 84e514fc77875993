// The skinned-window toolkit: the one header product code includes.
#pragma once

#include "skinui/button.h"
#include "skinui/container.h"
#include "skinui/control.h"
#include "skinui/dialog_builder.h"
#include "skinui/edit.h"
#include "skinui/horizontal_layout.h"
#include "skinui/label.h"
#include "skinui/notify.h"
#include "skinui/option.h"
#include "skinui/paint_manager.h"
#include "skinui/progress.h"
#include "skinui/rich_edit.h"
#include "skinui/text.h"
#include "skinui/vertical_layout.h"
#include "skinui/window_wnd.h"
