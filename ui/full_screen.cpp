// SPDX-License-Identifier: GPL-3.0-or-later
#include "full_screen.h"

#include <QtGui/private/qfont_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "window_system.h"

// Qt reads its scale factors once, at start; the one way to draw a live
// window at another factor, sharp and with input mapped to match, is the
// per-screen factor of Qt's own high-DPI code. Its interface is private (the
// same from Qt 6.4 to 6.11), so it is used here alone.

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

// Sets a screen's factor and tells what Qt tells when a window moves to a
// screen of another density: each widget is told (the intro picture chooses
// its rendering), the window is painted again into a new buffer. Cached
// drawings of the style (Qt 6.4 keeps them without their density), the
// application's cached density and the fonts' engines (hinted or not by that
// density) go.
void setScreenFactor(QScreen* screen, qreal factor, QWidget* window) {
  QHighDpiScaling::setScreenFactor(screen, factor);
  QGuiApplicationPrivate::resetCachedDevicePixelRatio();
  QPixmapCache::clear();
  QFontCache::instance()->clear();
  if (QWindow* handle = window->windowHandle()) emit handle->screenChanged(handle->screen());
}

// Gives a screen back the factor it had, then has Qt forget it: a factor set
// through that interface is kept by the screen's name (or on the screen) and
// overrides the platform's density for good, so a later change of the
// desktop's scale would never reach the window. Qt's own settings are read
// again from the environment, as at start.
void restoreScreenFactor(QScreen* screen, qreal factor, QWidget* window) {
  setScreenFactor(screen, factor, window);
  screen->setProperty("_q_scaleFactor", QVariant());
  QHighDpiScaling::initHighDpiScaling();
  QHighDpiScaling::updateHighDpiScaling();
}

}  // namespace

FullScreen::FullScreen(QWidget* window, QSize layout)
    : QObject(window), window_(window), layout_(layout) {
  pointerRest_.setSingleShot(true);
  pointerRest_.setInterval(3000);
  connect(&pointerRest_, &QTimer::timeout, this, &FullScreen::hidePointer);
  resizeWait_.setSingleShot(true);
  resizeWait_.setInterval(1000);
  connect(&resizeWait_, &QTimer::timeout, this, &FullScreen::resumePainting);
  connect(qGuiApp, &QGuiApplication::screenRemoved, this, &FullScreen::screenRemoved);
  window_->installEventFilter(this);
  watchWindowSystem();
}

FullScreen::~FullScreen() {
  showPointer();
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
  if (active()) return;
  QScreen* screen = window_->screen();
  if (!screen || !screen->handle()) {
    window_->show();
    return;
  }
  normalGeometry_ = window_->geometry();
  active_ = true;
  shown_ = false;
  reportedFull_ = false;

  holdPaintingUntilResized();
  fit(screen, screen->handle()->geometry().size());
  window_->setMinimumSize(0, 0);
  window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  window_->showFullScreen();

  qApp->installEventFilter(this);
  pointerRest_.start();
  emit activeChanged(true);
}

void FullScreen::leave() {
  if (!active()) return;
  qApp->removeEventFilter(this);
  pointerRest_.stop();
  showPointer();

  // Not active before the factor goes back: Qt 6.8 resizes the window to the
  // screen's size at once, which must not count as the full-screen size.
  active_ = false;
  askedAgain_ = false;
  holdPaintingUntilResized();
  unfit();
  window_->showNormal();
  window_->setFixedSize(layout_);
  // A place on a screen that has gone is no place: the middle of another.
  QRect place = normalGeometry_;
  if (!QGuiApplication::screenAt(place.center()) && window_->screen())
    place.moveCenter(window_->screen()->availableGeometry().center());
  window_->setGeometry(place);
  pendingPlace_ = place;
  emit activeChanged(false);
}

// The screen's factor raised so that the layout fills it, the layout moved
// to its middle.
void FullScreen::fit(QScreen* screen, QSize device) {
  const qreal global = globalFactor();
  device_ = device;
  screenDevice_ = screen->handle()->geometry().size();
  qreal scale = factor(device_, layout_);
  if (wholeFactorsOnly(screen) && scale >= 1) scale = std::floor(scale);
  screenFactor_ = QHighDpiScaling::factor(screen) / global;
  offset_ = offset(device_, layout_, scale);
  screen_ = screen;
  setScreenFactor(screen, scale / global, window_);
  connect(screen, &QScreen::geometryChanged, this, &FullScreen::refit);
  moveChildren(offset_);
}

void FullScreen::unfit() {
  releaseScreen();
  moveChildren(-offset_);
  offset_ = QPoint();
}

// The window went to another screen, or its screen changed its size, while
// full screen: fitted again to the screen it is on now.
void FullScreen::refit() {
  QScreen* screen = window_->screen();
  if (!active() || fitting_ || !screen || !screen->handle()) return;
  if (screen == screen_ && screen->handle()->geometry().size() == screenDevice_) return;
  fitting_ = true;
  holdPaintingUntilResized();
  shown_ = false;
  unfit();
  fit(screen, screen->handle()->geometry().size());
  // Asked of the window system both ways: some take the size of a full
  // screen window only from its state given again.
  if (QWindow* handle = window_->windowHandle()) {
    handle->setGeometry(screen->geometry());
    handle->setWindowStates(handle->windowStates());
  }
  fitting_ = false;
}

// The window system gave the full screen another size than the screen's own:
// fitted again to what was given. Nothing is asked of it.
void FullScreen::fitGranted(QSize device) {
  QScreen* screen = screen_ ? screen_.data() : window_->screen();
  if (!screen || !screen->handle()) return;
  fitting_ = true;
  holdPaintingUntilResized();
  unfit();
  fit(screen, device);
  // Qt 6.4 may leave the widget where the normal window was while its window
  // is at the screen's corner; the widget's pixels would then round apart
  // from the window's at the factor. Told where its window is, as a move of
  // the window tells it.
  if (QWindow* handle = window_->windowHandle(); handle && handle->position() != window_->pos()) {
    QMoveEvent move(handle->position(), window_->pos());
    QCoreApplication::sendEvent(handle, &move);
  }
  fitting_ = false;
}

// What the window system itself reports of the window: its sizes, as the
// window manager really gives them, and the screen it is on.
void FullScreen::watchWindowSystem() {
  QWindow* handle = window_->windowHandle();
  if (!handle) return;
  handle->installEventFilter(this);
  connect(handle, &QWindow::screenChanged, this, &FullScreen::refit, Qt::UniqueConnection);
}

void FullScreen::moveChildren(QPoint by) {
  for (QWidget* child : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isWindow()) child->move(child->pos() + by);
}

// The screen's factor goes back while the screen is still there (a screen of
// that name may come back); the window leaves full screen once Qt has moved
// it to a remaining screen.
void FullScreen::screenRemoved(QScreen* screen) {
  if (screen != screen_) return;
  releaseScreen();
  QTimer::singleShot(0, this, &FullScreen::leave);
}

// The scaled screen, if still there, gets its own factor back.
void FullScreen::releaseScreen() {
  if (screen_) {
    disconnect(screen_, &QScreen::geometryChanged, this, &FullScreen::refit);
    restoreScreenFactor(screen_, screenFactor_, window_);
  }
  screen_ = nullptr;
}

bool FullScreen::eventFilter(QObject* watched, QEvent* event) {
  QWindow* handle = window_->windowHandle();
  if (watched == handle && event->type() == QEvent::WindowStateChange && event->spontaneous()) {
    platformFullScreen_ = handle->windowStates().testFlag(Qt::WindowFullScreen);
    reportedFull_ = reportedFull_ || (active() && platformFullScreen_);
    // Qt 6.9 and later apply a Wayland configure's size before its state.
    if (!active() && !platformFullScreen_ && handle->size() != layout_) askAgainForLayoutSize();
  } else if (watched == handle && event->type() == QEvent::Resize && event->spontaneous()) {
    // Only the window system's own word: the widget takes a size asked for
    // at once, before the window manager has given it.
    const QSize size = static_cast<QResizeEvent*>(event)->size();
    const QSize given = handle->handle() ? handle->handle()->geometry().size() : QSize();
    if (active() && platformFullScreen_ && !fitting_ && !given.isEmpty() && given != device_ &&
        fullScreenSizeIsGranted())
      fitGranted(given);
    if (!active() && !platformFullScreen_ && size != layout_) askAgainForLayoutSize();
    const bool full = active() && (size == window_->screen()->size() || given == device_);
    shown_ = shown_ || full;
    if (holding_ && (full || (!active() && size == layout_))) resumePainting();
  } else if (watched == window_ &&
             (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
    if (!active() && window_->size() == layout_) returnToPlace();
  } else if (watched == window_ && event->type() == QEvent::WinIdChange) {
    watchWindowSystem();
  } else if (watched == window_ && event->type() == QEvent::WindowStateChange) {
    // The window manager took the window out of full screen by itself; the
    // states a window passes through on its way in do not count, nor any
    // before the window system has said it is full screen.
    if (active() && shown_ && reportedFull_ && !window_->isFullScreen()) leave();
  } else if (event->type() == QEvent::MouseMove && active()) {
    // Only a pointer that really moved: hiding it may send a move of its own.
    const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    if (!pointerHidden_ || at != lastPointer_) {
      showPointer();
      pointerRest_.start();
    }
  }
  return QObject::eventFilter(watched, event);
}

// A Wayland compositor gives a window leaving full screen the size it had
// before, or one of its own where it had none (a window started full
// screen); the fixed size reaches it only with the window's next commit
// (Qt 6.7 and later). Asked once more, it is taken.
void FullScreen::askAgainForLayoutSize() {
  QWindow* handle = window_->windowHandle();
  if (askedAgain_ || !handle || !fullScreenSizeIsGranted()) return;
  askedAgain_ = true;
  handle->resize(layout_);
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
void FullScreen::holdPaintingUntilResized() {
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

void FullScreen::hidePointer() {
  if (pointerHidden_) return;
  pointerHidden_ = true;
  lastPointer_ = QCursor::pos();
  QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
}

void FullScreen::showPointer() {
  if (!pointerHidden_) return;
  pointerHidden_ = false;
  QGuiApplication::restoreOverrideCursor();
}

}  // namespace terkolo
