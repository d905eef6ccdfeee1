#pragma once

#include <QLabel>

namespace terkolo {

// The large signature of the player: drawn in the label's font, but narrowed
// to the label's width when a wide pair of letters would not fit, so it is
// never cut off at the edges. The baseline stays where the full font has it.
class SignatureLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace terkolo
