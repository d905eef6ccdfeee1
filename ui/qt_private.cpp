// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_private.h"

#include <QtGui/private/qfont_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <QtWidgets/private/qwidget_p.h>
#include <QtWidgets/private/qwidgetrepaintmanager_p.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>

#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace terkolo::qtprivate {

// Wraps Qt's private interfaces in plain functions: screen scale factors, the platform's own view
// of screens and windows, and areas still waiting to be repainted. Callers see only public Qt
// types. The platform screen getters need a screen that passes hasPlatformScreen(), while the
// window getters have a fallback for a missing handle.
qreal screenFactor(const QScreen* screen) { return QHighDpiScaling::factor(screen); }

void setScreenFactor(QScreen* screen, qreal factor) {
  QHighDpiScaling::setScreenFactor(screen, factor);
}

// A factor set through Qt's interface is kept by the screen's name (or on
// the screen) and overrides the platform's density for good.
void forgetScreenFactor(QScreen* screen) {
  // Setting an invalid QVariant removes a dynamic property.
  screen->setProperty("_q_scaleFactor", QVariant());
  QHighDpiScaling::initHighDpiScaling();
  QHighDpiScaling::updateHighDpiScaling();
}

void clearDensityCaches() {
  QGuiApplicationPrivate::resetCachedDevicePixelRatio();
  QFontCache::instance()->clear();
}

bool hasPlatformScreen(const QScreen* screen) { return screen && screen->handle(); }

// Reads through the handle unchecked, so a screen without one would crash here.
QSize platformScreenSize(const QScreen* screen) { return screen->handle()->geometry().size(); }

qreal platformScreenRatio(const QScreen* screen) { return screen->handle()->devicePixelRatio(); }

QPoint platformScreenOrigin(const QScreen* screen) {
  return screen->handle()->geometry().topLeft();
}

QSize platformWindowSize(const QWindow* window) {
  // Without a platform window the result is an invalid size, -1 x -1, not 0 x 0.
  return window->handle() ? window->handle()->geometry().size() : QSize();
}

qreal platformWindowRatio(const QWindow* window) {
  return window && window->handle() ? window->handle()->devicePixelRatio() : 1;
}

namespace {
QWidgetRepaintManager* repaintManager(const QWidget* window) {
  return QWidgetPrivate::get(window)->maybeRepaintManager();
}
}  // namespace

// Covers only the region kept for the window as a whole; repaintPending() adds what single widgets
// have marked.
QRegion windowRepaintPending(const QWidget* window) {
  QWidgetRepaintManager* manager = repaintManager(window);
  return manager ? manager->dirtyRegion() : QRegion();
}

QRegion repaintPending(const QWidget* window) {
  QWidgetRepaintManager* manager = repaintManager(window);
  if (!manager) return {};
  QRegion dirty = manager->dirtyRegion();
  // Each widget's dirty region is in its own coordinates: 5 x 5 at its corner, in a widget at (10,
  // 20), is added at (10, 20).
  for (QWidget* widget : manager->dirtyWidgetList())
    dirty += QWidgetPrivate::get(widget)->dirty.translated(widget->mapTo(window, QPoint()));
  return dirty;
}

}  // namespace terkolo::qtprivate
