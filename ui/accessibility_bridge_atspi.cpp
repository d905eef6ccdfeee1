// SPDX-License-Identifier: GPL-3.0-or-later
// AT-SPI (X11 and Wayland): Qt's bridge hands on Qt's own pixels as they are
// (read in Qt 6.8 and 6.11, seen in 6.4), so the controls' interfaces map them.
#include "accessibility_bridge.h"
#include "screen_pixel_accessible.h"

namespace terkolo {

void tellScreenPixelsToAssistiveTechnologies() { ScreenPixelAccessible::install(); }

}  // namespace terkolo
