// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace terkolo {

// Opens a window centred on its screen by its frame: the window as the user
// sees it, with the title bar and borders a window manager adds. The frame is
// known only once a window manager has framed the shown window, so the window
// is placed at once as if it had none, and placed again, once, when a frame
// turns up. With no window manager the frame is the client area.
class FrameCentring : public QObject {
  Q_OBJECT

 public:
  explicit FrameCentring(QWidget* window);

  // Where the frame's top-left corner goes: a client area of that size, in a
  // frame with those margins, centred on the available area of a screen.
  static QPoint framePosition(QSize client, QMargins frame, const QRect& available);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QMargins frameMargins() const;
  void place();

  QWidget* window_;
  QMargins placedWith_;  // the frame the window was last centred for
};

}  // namespace terkolo
