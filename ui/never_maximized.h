// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

namespace terkolo {

// Keeps a window of fixed size from being maximized. Most window managers
// refuse on their own; a Wayland title bar drawn by Qt offers the button
// and a double click anyway, and some compositors grow the window on
// request, so a maximized state is given back as soon as it is reported.
class NeverMaximized : public QObject {
  Q_OBJECT

 public:
  explicit NeverMaximized(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void restore();

  QWidget* window_;
};

}  // namespace terkolo
