// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

namespace terkolo {

// Hides the mouse pointer while it rests, over every window of the program,
// between start() and stop(); a move shows it at once.
class PointerRest : public QObject {
  Q_OBJECT

 public:
  explicit PointerRest(QObject* parent = nullptr);
  ~PointerRest() override;

  void start();
  void stop();
  // How long the pointer may rest before it hides.
  void setRest(int milliseconds) { rest_.setInterval(milliseconds); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void hide();
  void show();

  QTimer rest_;
  bool watching_ = false;
  bool hidden_ = false;
  QPoint hiddenAt_;
};

}  // namespace terkolo
