// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPalette>

namespace terkolo {

// The colours every control of the program is drawn with: Fusion's light
// colours, given in full, so no desktop scheme (a dark one included) and no
// Qt version can change a pixel of the window or its message boxes.
QPalette ownPalette();

// Gives the application its own look: the Fusion style (its table headers
// drawn alike wherever they lie), a light colour scheme asked of the platform
// where Qt can ask, and ownPalette(). Call once the application exists and
// before any window is made.
void useOwnLook();

}  // namespace terkolo
