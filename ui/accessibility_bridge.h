// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace terkolo {

// Has assistive technologies told the screen's pixels of every control, also
// while full screen draws the window larger. Call once the application exists
// and before the window is made. One source file per kind of bridge: AT-SPI
// (X11, Wayland) or Windows' UI Automation.
void tellScreenPixelsToAssistiveTechnologies();

}  // namespace terkolo
