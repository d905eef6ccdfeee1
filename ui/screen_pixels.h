// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <optional>

class QWidget;

namespace terkolo {

// Where Qt's own pixels lie on the screen while full screen raises the
// screen's scale factor: screen = (qt - qtOrigin) * factor + screenOrigin.
// Assistive technologies on X11 and Wayland are handed Qt's pixels as they
// are, so they are mapped here; Windows' bridge maps them itself.
struct ScreenPixels {
  qreal factor = 1;
  QPoint qtOrigin;      // the screen's top-left corner in Qt's pixels
  QPoint screenOrigin;  // and in the window system's

  // The mapping for a widget's window while a window of its screen is full
  // screen; nothing otherwise, when Qt's pixels are what the desktop expects.
  static std::optional<ScreenPixels> of(const QWidget* widget);

  QRect toScreen(const QRect& rect) const;
  QPoint toScreen(const QPoint& point) const;
  QPoint fromScreen(const QPoint& point) const;
};

}  // namespace terkolo
