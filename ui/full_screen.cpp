// SPDX-License-Identifier: GPL-3.0-or-later
#include "full_screen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QPixmapCache>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "qt_private.h"
#include "window_system.h"

// Qt reads its scale factors once, at start; the one way to draw a live
// window at another factor, sharp and with input mapped to match, is the
// per-screen factor of Qt's own high-DPI code (qt_private.h).

namespace terkolo {

namespace {

constexpr int kEighths = 8;

int eighths(qreal factor) { return static_cast<int>(std::lround(factor * kEighths)); }

// The factor QT_SCALE_FACTOR sets for every screen, which the screen's own
// factor multiplies.
qreal globalFactor() {
  bool ok = false;
  const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
  return ok && factor > 0 ? factor : 1;
}

// One axis: the nearest offset to the middle that is a multiple of step and
// still leaves the layout whole on the screen.
int axisOffset(int screen, int layout, qreal factor, int step) {
  const qreal middle = (screen - layout * factor) / 2 / factor;
  const int steps = static_cast<int>(std::lround(middle / step));
  int offset = std::max(0, steps * step);
  while (offset > 0 && (offset + layout) * factor > screen) offset -= step;
  return offset;
}

// Tells what Qt tells when a window moves to a screen of another density:
// each widget is told (the intro picture chooses its rendering), the window
// is painted again into a new buffer. Cached drawings of the style (Qt 6.4
// keeps them without their density), the application's cached density and
// the fonts' engines (hinted or not by that density) go.
void densityChanged(QWidget* window) {
  qtprivate::clearDensityCaches();
  QPixmapCache::clear();
  if (QWindow* handle = window->windowHandle()) emit handle->screenChanged(handle->screen());
}

// The screen's factor as its density and the desktop's scale give it now,
// not as they were on entering: the scale may have changed meanwhile. Set
// once so that the screen's geometry follows, then forgotten, so that a
// later change reaches the window too.
void restoreScreenFactor(QScreen* screen, QWidget* window) {
  qtprivate::forgetScreenFactor(screen);
  qtprivate::setScreenFactor(screen, qtprivate::screenFactor(screen) / globalFactor());
  qtprivate::forgetScreenFactor(screen);
  densityChanged(window);
}

}  // namespace

FullScreen::FullScreen(QWidget* window, QSize layout)
    : QObject(window),
      window_(window),
      layout_(layout),
      mode_(*this, layout, fullScreenSizeIsGranted()),
      pointer_(this) {
  resizeWait_.setSingleShot(true);
  resizeWait_.setInterval(1000);
  connect(&resizeWait_, &QTimer::timeout, this, &FullScreen::resumePainting);
  connect(qGuiApp, &QGuiApplication::screenRemoved, this, &FullScreen::screenRemoved);
  window_->installEventFilter(this);
  watchWindowSystem();
}

FullScreen::~FullScreen() {
  pointer_.stop();
  releaseScreen();
}

qreal FullScreen::factor(QSize screen, QSize layout) {
  if (layout.isEmpty()) return 1;
  const int k = std::min(kEighths * screen.width() / layout.width(),
                         kEighths * screen.height() / layout.height());
  return qreal(std::max(k, 1)) / kEighths;
}

// An offset of n pixels covers n * factor device pixels, a whole number when
// n is a multiple of 8 / gcd(8, factor's eighths).
QPoint FullScreen::offset(QSize screen, QSize layout, qreal factor) {
  const int step = kEighths / std::gcd(kEighths, std::max(eighths(factor), 1));
  return {axisOffset(screen.width(), layout.width(), factor, step),
          axisOffset(screen.height(), layout.height(), factor, step)};
}

void FullScreen::enter() {
  QScreen* screen = window_->screen();
  if (active()) return;
  if (!qtprivate::hasPlatformScreen(screen)) {
    window_->show();
    return;
  }
  normalGeometry_ = window_->geometry();
  mode_.enter(qtprivate::platformScreenSize(screen));
}

void FullScreen::fit(QSize device) { fitOn(window_->screen(), device); }

// The screen's factor raised so that the layout fills device, the layout
// moved to its middle. Fitted before, the old fit goes first.
void FullScreen::fitOn(QScreen* screen, QSize device) {
  unfit();
  const qreal global = globalFactor();
  const qreal scale = factor(device, layout_);
  paintWholePlatformPixels(screen);
  // Centred on whole screen pixels, which at a fractional output scale are
  // finer than the platform's.
  const qreal platform = platformPixelRatio(window_);
  offset_ = offset(device * platform, layout_, scale * platform);
  screen_ = screen;
  qtprivate::setScreenFactor(screen, scale / global);
  densityChanged(window_);
  connect(screen, &QScreen::geometryChanged, this, &FullScreen::screenChanged,
          Qt::UniqueConnection);
  moveChildren(offset_);
}

void FullScreen::fitGranted(QSize device) {
  // Kept on the screen it was fitted on, though Qt may think otherwise.
  QScreen* screen = screen_ ? screen_.data() : window_->screen();
  if (!qtprivate::hasPlatformScreen(screen)) return;
  fitOn(screen, device);
  // Qt 6.4 may leave the widget where the normal window was while its window
  // is at the screen's corner; the widget's pixels would then round apart
  // from the window's at the factor. Told where its window is, as a move of
  // the window tells it.
  if (QWindow* handle = window_->windowHandle(); handle && handle->position() != window_->pos()) {
    QMoveEvent move(handle->position(), window_->pos());
    QCoreApplication::sendEvent(handle, &move);
  }
}

void FullScreen::unfit() {
  releaseScreen();
  moveChildren(-offset_);
  offset_ = QPoint();
}

// The scaled screen, if still there, gets its own factor back.
void FullScreen::releaseScreen() {
  if (screen_) {
    disconnect(screen_, &QScreen::geometryChanged, this, &FullScreen::screenChanged);
    restoreScreenFactor(screen_, window_);
  }
  screen_ = nullptr;
}

void FullScreen::showFullScreen() {
  window_->setMinimumSize(0, 0);
  window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  window_->showFullScreen();
}

void FullScreen::showNormal() {
  window_->showNormal();
  window_->setFixedSize(layout_);
  // A place on a screen that has gone is no place: the middle of another.
  QRect place = normalGeometry_;
  if (!QGuiApplication::screenAt(place.center()) && window_->screen())
    place.moveCenter(window_->screen()->availableGeometry().center());
  window_->setGeometry(place);
  pendingPlace_ = place;
}

void FullScreen::askFullScreenAgain() {
  QWindow* handle = window_->windowHandle();
  if (!handle) return;
  handle->setGeometry(handle->screen()->geometry());
  handle->setWindowStates(handle->windowStates());
}

void FullScreen::askForLayoutSize() {
  if (QWindow* handle = window_->windowHandle()) handle->resize(layout_);
}

// A window manager busy leaving full screen may take the place asked for
// before it has left, and then put the window elsewhere: asked once more.
void FullScreen::returnToPlace() {
  if (pendingPlace_.isNull()) return;
  const QRect place = pendingPlace_;
  pendingPlace_ = QRect();
  if (window_->geometry() != place) window_->setGeometry(place);
}

// The window manager gives the new size later: a window painted before it
// would show the layout at the new factor in the old size, a flash of the
// wrong picture. One repaint, at the new size.
void FullScreen::holdPainting() {
  holding_ = true;
  window_->setUpdatesEnabled(false);
  resizeWait_.start();
}

void FullScreen::resumePainting() {
  if (!holding_) return;
  holding_ = false;
  resizeWait_.stop();
  window_->setUpdatesEnabled(true);
}

void FullScreen::leaveSoon() {
  QTimer::singleShot(0, this, [this] { mode_.leave(); });
}

void FullScreen::announceActive(bool active) {
  active ? pointer_.start() : pointer_.stop();
  emit activeChanged(active);
}

// What the window system itself reports of the window: its sizes, as the
// window manager really gives them, and the screen it is on.
void FullScreen::watchWindowSystem() {
  QWindow* handle = window_->windowHandle();
  if (!handle) return;
  handle->installEventFilter(this);
  connect(handle, &QWindow::screenChanged, this, &FullScreen::screenChanged, Qt::UniqueConnection);
}

void FullScreen::screenChanged() {
  QScreen* screen = window_->screen();
  if (!qtprivate::hasPlatformScreen(screen)) return;
  mode_.screenChanged(qtprivate::platformScreenSize(screen), screen == screen_);
}

void FullScreen::screenRemoved(QScreen* screen) {
  if (screen && screen == screen_) mode_.screenRemoved();
}

void FullScreen::moveChildren(QPoint by) {
  if (by.isNull()) return;
  for (QWidget* child : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isWindow()) child->move(child->pos() + by);
}

bool FullScreen::eventFilter(QObject* watched, QEvent* event) {
  QWindow* handle = window_->windowHandle();
  const QEvent::Type type = event->type();
  // Only the window system's own word counts: the widget takes a size asked
  // for at once, before the window manager has given it.
  if (watched == handle && event->spontaneous()) {
    if (type == QEvent::WindowStateChange)
      mode_.stateReported(handle->windowStates().testFlag(Qt::WindowFullScreen), handle->size());
    else if (type == QEvent::Resize)
      mode_.sizeReported(static_cast<QResizeEvent*>(event)->size(),
                         qtprivate::platformWindowSize(handle), window_->screen()->size());
  } else if (watched == window_) {
    if (type == QEvent::Resize || type == QEvent::Move)
      mode_.windowPlaced(window_->size());
    else if (type == QEvent::WindowStateChange && !window_->isFullScreen())
      mode_.windowLeftFullScreen();
    else if (type == QEvent::WinIdChange)
      watchWindowSystem();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace terkolo
