// SPDX-License-Identifier: GPL-3.0-or-later
// Platform-specific: what differs between window systems, asked by name.
#include "window_system.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "qt_private.h"
#include "whole_platform_pixels.h"

namespace terkolo {

// A Wayland compositor answers with one configure that carries both, in the
// output's logical pixels. Qt 6.4 takes mutter's output at scale 2 for twice
// its logical size (mutter announces physical sizes there); the configure
// has it right. Elsewhere states and sizes arrive apart, sizes on the way
// included, so the screen's own size is what counts.
namespace {
bool wayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }
}  // namespace

bool fullScreenSizeIsGranted() { return wayland(); }

// Qt's Wayland windows clear what they paint again to transparent, in the
// platform's pixels rounded outwards, before the window's parts are painted
// in the screen's own pixels: with the output at scale 2 and the layout at
// 2.5, a part that begins on half a platform pixel left a column of the
// screen's pixels unpainted (seen under sway, mutter and KWin). Instead of
// a whole factor, what each window paints is grown to whole platform pixels
// from the first full screen over a scaled output on; any factor will do.
void paintWholePlatformPixels(const QScreen* screen) {
  if (wayland() && qtprivate::hasPlatformScreen(screen) &&
      !qFuzzyCompare(qtprivate::platformScreenRatio(screen), 1.0))
    WholePlatformPixels::watchApplication();
}

qreal platformPixelRatio(const QWidget* window) {
  return qtprivate::platformWindowRatio(window ? window->windowHandle() : nullptr);
}

}  // namespace terkolo
