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

// Before a window is drawn at a factor of its own on top of the screen's
// scale: where that would leave unpainted seams where its parts meet
// (Wayland over a scaled output), every window's painting is made to cover
// whole platform pixels from then on.
void paintWholePlatformPixels(const QScreen* screen);

// How many of the screen's own pixels one of the platform's pixels covers in
// that window: the output's scale on Wayland (a fraction where Qt draws at
// the compositor's fractional scale), 1 where Qt scales by itself (X11,
// Windows) and for a window not yet made.
qreal platformPixelRatio(const QWidget* window);

}  // namespace terkolo
