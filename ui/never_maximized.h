// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>

class QWidget;

namespace terkolo {

// Keeps a window of fixed size from being maximized. Most window managers
// refuse on their own; a Wayland title bar drawn by Qt offers the button
// and a double click anyway, and some compositors grow the window on
// request, so a maximized state is given back as soon as it is reported.
// A window system that maximizes it again at once after every refusal
// (phoc, Plasma Mobile: every window maximized) is believed after a few,
// rather than answered for ever.
class NeverMaximized : public QObject {
  Q_OBJECT

 public:
  explicit NeverMaximized(QWidget* window);

  // Refusals in a row, each reported maximized again within this time of
  // the last, after which the window is left maximized.
  static constexpr int kRefusals = 3;
  static constexpr int kInsistingWithinMs = 1000;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void restore();

  QWidget* window_;
  int refusals_ = 0;
  QElapsedTimer sinceRefusal_;
  bool believed_ = false;
};

}  // namespace terkolo
