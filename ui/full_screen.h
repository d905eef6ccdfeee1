// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QTimer>

class QWidget;

namespace terkolo {

// Shows a window of fixed layout as large as its screen allows: the screen's
// scale factor is raised so that Qt itself draws the layout larger, as sharp
// as under QT_SCALE_FACTOR, and the window's children are moved to the middle
// of the screen. The pointer hides while it rests.
class FullScreen : public QObject {
  Q_OBJECT

 public:
  // The window's children fill layout, from its top-left corner.
  FullScreen(QWidget* window, QSize layout);
  ~FullScreen() override;

  // The largest multiple of 1/8 at which layout fits into screen (device
  // pixels), so that the layout covers whole device pixels; at least 1/8.
  static qreal factor(QSize screen, QSize layout);
  // Where the layout goes in a window of the screen's size, in the window's
  // own pixels at that factor: as near the middle as whole device pixels allow.
  static QPoint offset(QSize screen, QSize layout, qreal factor);

  bool active() const { return active_; }
  // Shows the window full screen, or the window not yet shown straight there;
  // where there is no screen to fill, shows it as it is.
  void enter();
  void leave();
  void toggle() { active() ? leave() : enter(); }
  // How long the pointer may rest before it hides.
  void setPointerRest(int milliseconds) { pointerRest_.setInterval(milliseconds); }

 signals:
  void activeChanged(bool active);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fit(QScreen* screen, QSize device);
  void fitGranted(QSize device);
  void unfit();
  void releaseScreen();
  void refit();
  void moveChildren(QPoint by);
  void watchWindowSystem();
  void screenRemoved(QScreen* screen);
  void hidePointer();
  void showPointer();
  void holdPaintingUntilResized();
  void resumePainting();
  void returnToPlace();
  void askAgainForLayoutSize();

  QWidget* window_;
  QSize layout_;
  bool active_ = false;
  bool shown_ = false;               // seen at the screen's size since entering
  QPointer<QScreen> screen_;         // the screen scaled, while it is there
  qreal screenFactor_ = 1;           // that screen's own factor before
  QSize device_;                     // the size fitted, in the platform's pixels
  QSize screenDevice_;               // the screen's own size then
  bool platformFullScreen_ = false;  // as the window system last reported
  bool askedAgain_ = false;          // for the normal size, since leaving
  bool reportedFull_ = false;        // by the window system, since entering
  bool fitting_ = false;
  QRect normalGeometry_;
  QRect pendingPlace_;  // asked for on leaving, until the window is back
  QPoint offset_;
  QTimer pointerRest_;
  QTimer resizeWait_;  // painting is held until the new size arrives, or this
  bool holding_ = false;
  bool pointerHidden_ = false;
  QPoint lastPointer_;  // where it was hidden
};

}  // namespace terkolo
