// SPDX-License-Identifier: GPL-3.0-or-later
// Platform-specific: Qt's Wayland backing store, through Qt's private
// repaint manager of widgets (the same from Qt 6.4 to 6.11).
#include "whole_platform_pixels.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <cmath>

#include "qt_private.h"

namespace terkolo {

namespace {

constexpr int kMostSteps = 8;

int floorTo(int value, int step) {
  return value >= 0 ? value / step * step : -((-value + step - 1) / step * step);
}
int ceilTo(int value, int step) { return -floorTo(-value, step); }

}  // namespace

void WholePlatformPixels::watchApplication() {
  static WholePlatformPixels* watching = nullptr;
  if (watching || !qApp) return;
  watching = new WholePlatformPixels(qApp);
  qApp->installEventFilter(watching);
}

int WholePlatformPixels::step(qreal factor) {
  for (int step = 1; step <= kMostSteps; ++step)
    if (std::abs(step * factor - std::round(step * factor)) < 1e-6) return step;
  return 1;
}

QRegion WholePlatformPixels::onGrid(const QRegion& region, int step) {
  QRegion grown;
  for (const QRect& rect : region)
    grown += QRect(QPoint(floorTo(rect.left(), step), floorTo(rect.top(), step)),
                   QPoint(ceilTo(rect.right() + 1, step) - 1, ceilTo(rect.bottom() + 1, step) - 1));
  return grown;
}

// A window's repaint manager paints what is dirty when its window handles an
// update request, or an expose of the platform window.
bool WholePlatformPixels::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::UpdateRequest && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->isWindow()) enlargeDirtyRegion(widget);
  } else if (event->type() == QEvent::Expose && watched->isWindowType()) {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->windowHandle() == watched) enlargeDirtyRegion(widget);
  }
  return QObject::eventFilter(watched, event);
}

// What the window is about to paint, the window's own region and each dirty
// widget's, marked for painting from the window down once grown to whole
// platform pixels: the cleared region and the painted one are then the same.
void WholePlatformPixels::enlargeDirtyRegion(QWidget* window) {
  const QWindow* handle = window->windowHandle();
  if (!handle || !handle->handle() || !window->isVisible() || !window->updatesEnabled()) return;
  const qreal platformRatio = qtprivate::platformWindowRatio(handle);
  const int grid = step(handle->devicePixelRatio() / platformRatio);
  // At the platform's own ratio of 1 its pixels are the screen's, rounded
  // alike when cleared and when painted.
  if (grid == 1 || qFuzzyCompare(platformRatio, 1.0)) return;
  const QRegion whole = onGrid(qtprivate::repaintPending(window), grid) & window->rect();
  if (whole.isEmpty() || whole == qtprivate::windowRepaintPending(window)) return;
  qtprivate::repaintFromWindow(window, whole);
}

}  // namespace terkolo
