// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_pixels.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "qt_private.h"

namespace terkolo {

namespace {

// Full screen raises the factor of the whole screen, so dialogs shown on it
// meanwhile are drawn larger too.
bool screenIsFull(const QScreen* screen) {
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(), [screen](const QWidget* window) {
    return window->isFullScreen() && window->screen() == screen;
  });
}

QPoint rounded(QPointF p) { return {qRound(p.x()), qRound(p.y())}; }

}  // namespace

std::optional<ScreenPixels> ScreenPixels::of(const QWidget* widget) {
  const QWidget* window = widget ? widget->window() : nullptr;
  const QWindow* handle = window ? window->windowHandle() : nullptr;
  const QScreen* screen = handle ? handle->screen() : nullptr;
  if (!handle || !handle->handle() || !qtprivate::hasPlatformScreen(screen) ||
      !screenIsFull(screen))
    return {};
  // Qt's device pixel ratio is its own factor times the window system's
  // (Wayland's buffer scale), whose pixels are the desktop's coordinates.
  const qreal factor = handle->devicePixelRatio() / qtprivate::platformWindowRatio(handle);
  if (qFuzzyCompare(factor, 1)) return {};
  return ScreenPixels{factor, screen->geometry().topLeft(),
                      qtprivate::platformScreenOrigin(screen)};
}

// By its corners, so that neighbours stay edge to edge.
QRect ScreenPixels::toScreen(const QRect& rect) const {
  if (rect.isNull()) return rect;
  const QPointF topLeft = QPointF(rect.topLeft() - qtOrigin) * factor + screenOrigin;
  const QPointF end =
      QPointF(rect.topLeft() + QPoint(rect.width(), rect.height()) - qtOrigin) * factor +
      screenOrigin;
  return QRect(rounded(topLeft), rounded(end) - QPoint(1, 1));
}

QPoint ScreenPixels::toScreen(const QPoint& point) const {
  return rounded(QPointF(point - qtOrigin) * factor + screenOrigin);
}

// The Qt pixel that covers the screen's pixel.
QPoint ScreenPixels::fromScreen(const QPoint& point) const {
  const QPointF p = QPointF(point - screenOrigin) / factor + qtOrigin;
  return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

}  // namespace terkolo
