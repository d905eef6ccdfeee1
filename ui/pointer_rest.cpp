// SPDX-License-Identifier: GPL-3.0-or-later
#include "pointer_rest.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>

namespace terkolo {

// Restarts a single-shot timer on real mouse moves; when it runs out, hide() sets a blank override
// cursor, which show() removes. Qt stacks override cursors, so hidden_ keeps each set paired with
// one restore.
PointerRest::PointerRest(QObject* parent) : QObject(parent) {
  rest_.setSingleShot(true);
  rest_.setInterval(3000);
  connect(&rest_, &QTimer::timeout, this, &PointerRest::hide);
}

// The override cursor belongs to the application and would stay blank after this object is gone.
PointerRest::~PointerRest() { stop(); }

void PointerRest::start() {
  if (!watching_) qApp->installEventFilter(this);
  watching_ = true;
  rest_.start();
}

void PointerRest::stop() {
  if (watching_) qApp->removeEventFilter(this);
  watching_ = false;
  rest_.stop();
  show();
}

bool PointerRest::eventFilter(QObject* watched, QEvent* event) {
  // Only a pointer that really moved: hiding it may send a move of its own.
  if (event->type() == QEvent::MouseMove) {
    const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    // While hidden, a move reported at the same spot neither shows the pointer nor restarts the
    // timer.
    if (!hidden_ || at != hiddenAt_) {
      show();
      rest_.start();
    }
  }
  return QObject::eventFilter(watched, event);
}

void PointerRest::hide() {
  if (hidden_) return;
  hidden_ = true;
  hiddenAt_ = QCursor::pos();
  QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
}

void PointerRest::show() {
  if (!hidden_) return;
  hidden_ = false;
  QGuiApplication::restoreOverrideCursor();
}

}  // namespace terkolo
