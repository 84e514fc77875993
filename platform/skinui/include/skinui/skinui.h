// The skinned-window toolkit: the one header product code includes.
#pragma once

#include "skinui/paint_manager.h"
