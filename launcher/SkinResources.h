// The skin's Qt resource files: registered at start for the configured skin index, swapped
// when the framework reports a skin change. Resource work always runs on the GUI thread.
#pragma once

#include <QString>

#include "framework/Interfaces.h"

// Registers the skin file of the index and the common file, follows skin changes from then
// on and writes the index back; does nothing when the skin file is missing.
void applySkin(Application::IApplication& app, int index);
// Event 3: old and new resource file in the event's argument block.
void onSkinChanged(Application::IApplication& app, unsigned event, const char* data, int length);
void swapSkinResource(const QString& oldPath, const QString& newPath);
