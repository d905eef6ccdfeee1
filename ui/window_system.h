// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class QScreen;
class QWidget;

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

// How many of the screen's own pixels one of the platform's pixels covers in
// that window: the output's scale on Wayland (a fraction where Qt draws at
// the compositor's fractional scale), 1 where Qt scales by itself (X11,
// Windows) and for a window not yet made.
qreal platformPixelRatio(const QWidget* window);

}  // namespace terkolo
