// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace terkolo {

// The large signature of the player. A pair of letters too wide for the label
// is drawn narrower (the font stretched, its size and height kept), so every
// signature stands at the same height and on the same baseline and none is
// cut off at the edges. Only a text too wide even at the narrowest stretch is
// drawn smaller, still on that baseline.
class SignatureLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int room() const { return contentsRect().width() - 2; }  // a column clear at either edge
  void drawShrunk(QPainter& painter, QFont font);
};

}  // namespace terkolo
