// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame_centring.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace terkolo {

FrameCentring::FrameCentring(QWidget* window) : QObject(window), window_(window) {
  window->installEventFilter(this);
  place();
}

// A frame larger than the area keeps its top-left corner, and so its title
// bar, on the screen, where the window can still be taken and moved.
QPoint FrameCentring::framePosition(QSize client, QMargins frame, const QRect& available) {
  const QSize outer = client.grownBy(frame);
  return {available.x() + std::max(0, (available.width() - outer.width()) / 2),
          available.y() + std::max(0, (available.height() - outer.height()) / 2)};
}

// The frame is learnt from the window system as the window is shown, moved
// into its frame, or activated; whichever comes first with it places again.
bool FrameCentring::eventFilter(QObject* watched, QEvent* event) {
  // A window that has been full screen returns to the place it had: it is
  // not moved again when its frame turns up on the way back.
  if (window_->isFullScreen()) {
    window_->removeEventFilter(this);
    return QObject::eventFilter(watched, event);
  }
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
      if (frameMargins() != placedWith_) place();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

QMargins FrameCentring::frameMargins() const {
  const QRect client = window_->geometry();
  const QRect frame = window_->frameGeometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

// QWidget::move places a window's frame, not its client area.
void FrameCentring::place() {
  const QScreen* screen = window_->screen();
  if (!screen) return;
  placedWith_ = frameMargins();
  window_->move(framePosition(window_->size(), placedWith_, screen->availableGeometry()));
  // A frame, once there, stays: nothing more to watch.
  if (!placedWith_.isNull()) window_->removeEventFilter(this);
}

}  // namespace terkolo
