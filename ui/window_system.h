// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QScreen;

namespace terkolo {

// Whether the window system's answer to a full-screen request is the last
// word on the screen's size: the state and the size come together, and the
// size may differ from the screen Qt reports.
bool fullScreenSizeIsGranted();

// Whether the full screen's factor must be whole on that screen: a window
// drawn at a fractional factor on top of the screen's own scale would be
// left with unpainted seams where its parts meet. Never: where that would
// happen (Wayland), the windows' painting is made to cover whole platform
// pixels from the first call on.
bool wholeFactorsOnly(const QScreen* screen);

}  // namespace terkolo
