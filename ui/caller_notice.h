// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <QWidget>

namespace terkolo {

// A short notice of the caller's state over the bottom of the window, gone
// after a few seconds: it takes no focus and no click, and leaves every
// control of the window as it is.
class CallerNotice : public QWidget {
  Q_OBJECT

 public:
  explicit CallerNotice(QWidget* window);

  void showText(const QString& text);
  QString text() const { return text_; }

  static constexpr int kShownMs = 4000;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void place();

  QString text_;
  QTimer timer_;
};

}  // namespace terkolo
