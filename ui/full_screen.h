// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QTimer>

#include "full_screen_mode.h"
#include "pointer_rest.h"

class QWidget;

namespace terkolo {

// Shows a window of fixed layout as large as its screen allows: the screen's
// scale factor is raised so that Qt itself draws the layout larger, as sharp
// as under QT_SCALE_FACTOR, and the window's children are moved to the middle
// of the screen. The pointer hides while it rests. What happens when is
// FullScreenMode's; this class hears the window system and does it.
class FullScreen : public QObject, private FullScreenMode::Actions {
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

  bool active() const { return mode_.active(); }
  // Shows the window full screen, or the window not yet shown straight there;
  // where there is no screen to fill, shows it as it is.
  void enter();
  void leave() { mode_.leave(); }
  void toggle() { active() ? leave() : enter(); }
  void setPointerRest(int milliseconds) { pointer_.setRest(milliseconds); }

 signals:
  void activeChanged(bool active);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // FullScreenMode::Actions
  void fit(QSize device) override;
  void fitGranted(QSize device) override;
  void unfit() override;
  void releaseScreen() override;
  void showFullScreen() override;
  void showNormal() override;
  void askFullScreenAgain() override;
  void askForLayoutSize() override;
  void returnToPlace() override;
  void holdPainting() override;
  void resumePainting() override;
  void leaveSoon() override;
  void announceActive(bool active) override;

  void fitOn(QScreen* screen, QSize device);
  void watchWindowSystem();
  void screenChanged();
  void screenRemoved(QScreen* screen);
  void moveChildren(QPoint by);

  QWidget* window_;
  QSize layout_;
  FullScreenMode mode_;
  PointerRest pointer_;
  QPointer<QScreen> screen_;  // the screen scaled, while it is there
  QRect normalGeometry_;
  QRect pendingPlace_;  // asked for on leaving, until the window is back
  QPoint offset_;
  QTimer resizeWait_;  // painting is held until the new size arrives, or this
  bool holding_ = false;
};

}  // namespace terkolo
