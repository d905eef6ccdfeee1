// SPDX-License-Identifier: GPL-3.0-or-later
#include "never_maximized.h"

#include <QEvent>
#include <QWidget>

namespace terkolo {

// Watches the window's state changes and queues restore() when a maximized state is reported. Both
// share a count of refusals, which starts over once more than a second has passed since the last
// one.
NeverMaximized::NeverMaximized(QWidget* window) : QObject(window), window_(window) {
  window->installEventFilter(this);
}

bool NeverMaximized::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && !believed_ && event->type() == QEvent::WindowStateChange &&
      window_->windowState().testFlag(Qt::WindowMaximized)) {
    if (!sinceRefusal_.isValid() || sinceRefusal_.elapsed() > kInsistingWithinMs) refusals_ = 0;
    // Three restores in quick succession bring the count to 3, so the fourth report sets believed_
    // and the filter then ignores every change.
    if (refusals_ >= kRefusals) {
      believed_ = true;
      qWarning("terkolo: the window system keeps maximizing the window; it is left maximized");
    } else {
      // After the change has been dealt with everywhere, not inside it.
      QMetaObject::invokeMethod(this, &NeverMaximized::restore, Qt::QueuedConnection);
    }
  }
  return QObject::eventFilter(watched, event);
}

void NeverMaximized::restore() {
  const Qt::WindowStates states = window_->windowState();
  if (!states.testFlag(Qt::WindowMaximized)) return;
  ++refusals_;
  sinceRefusal_.start();
  window_->setWindowState(states & ~Qt::WindowMaximized);
}

}  // namespace terkolo
