// SPDX-License-Identifier: GPL-3.0-or-later
#include "up_down.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace terkolo {

namespace {

// Ties a model's number to an edit field and two arrow buttons. Arrow clicks and Up/Down keys
// caught in the field both end in step(), which takes the field's text into the model, moves the
// model and writes its text back. Since typing alone does not reach the model, position() takes
// the text first too.
QToolButton* makeArrow(Qt::ArrowType type, QWidget* parent) {
  auto* arrow = new QToolButton(parent);
  arrow->setArrowType(type);
  arrow->setFocusPolicy(Qt::NoFocus);
  arrow->setAutoRepeat(true);  // holding an arrow keeps stepping
  return arrow;
}

}  // namespace

UpDown::UpDown(SpinnerModel model, QLineEdit* buddy, QWidget* parent)
    : QWidget(parent),
      model_(model),
      buddy_(buddy),
      up_(makeArrow(Qt::UpArrow, this)),
      down_(makeArrow(Qt::DownArrow, this)) {
  setFocusPolicy(Qt::NoFocus);
  buddy_->setText(QString::fromStdString(model_.text()));
  buddy_->installEventFilter(this);
  connect(up_, &QToolButton::clicked, this, [this] { step(+1); });
  connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
}

std::int16_t UpDown::position() {
  model_.takeText(buddy_->text().toStdString());
  return model_.position();
}

void UpDown::setPosition(std::int32_t position) {
  model_.setPosition(position);
  buddy_->setText(QString::fromStdString(model_.text()));
}

void UpDown::step(int direction) {
  // Asked before the field is read, so a refusal leaves the model and the typed text as they were.
  if (onChanging_ && !onChanging_()) return;
  model_.takeText(buddy_->text().toStdString());
  if (direction > 0)
    model_.stepUp();
  else
    model_.stepDown();
  buddy_->setText(QString::fromStdString(model_.text()));
}

void UpDown::resizeEvent(QResizeEvent*) {
  // The lower arrow gets the spare pixel of an odd height: 21 gives 10 and 11.
  const int upper = height() / 2;
  up_->setGeometry(0, 0, width(), upper);
  down_->setGeometry(0, upper, width(), height() - upper);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buddy_ && event->type() == QEvent::KeyPress && isEnabled()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      step(key == Qt::Key_Up ? +1 : -1);
      // The key ends here and does not reach the field.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace terkolo
