// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

#include "spinner_model.h"

class QLineEdit;
class QToolButton;

namespace terkolo {

// Spinner arrows bound to an edit field (the buddy), which shows the position.
// Up/Down keys in the buddy step like the arrows. The arrows never take focus.
class UpDown : public QWidget {
  Q_OBJECT

 public:
  UpDown(SpinnerModel model, QLineEdit* buddy, QWidget* parent);

  // The position as the spinner reports it: a whole number typed into the
  // buddy is taken first (clamped into range); other text keeps the last one.
  std::int16_t position();
  void setPosition(std::int32_t position);  // the buddy shows the result
  const SpinnerModel& model() const { return model_; }

  // Asked before every step, at the ends of the range too; false cancels it.
  void setOnChanging(std::function<bool()> handler) { onChanging_ = std::move(handler); }

  QToolButton* upArrow() const { return up_; }
  QToolButton* downArrow() const { return down_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void step(int direction);

  SpinnerModel model_;
  QLineEdit* buddy_;
  QToolButton* up_;
  QToolButton* down_;
  std::function<bool()> onChanging_;
};

}  // namespace terkolo
