// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QObject>

class QLineEdit;

namespace terkolo {

// Keeps a line edit's text whole in a large font: when the text would be wider
// than the field, the font is stretched narrower, just enough for it to fit,
// instead of the field scrolling part of it out of sight. The font's size and
// height stay, and so does the field's height. A text too wide even at the
// narrowest stretch is shown at that stretch, and the field scrolls it as
// usual, keeping the newest characters in view. Lives as long as the field.
class FieldTextFit : public QObject {
  Q_OBJECT

 public:
  explicit FieldTextFit(QLineEdit* field);

 private:
  void fit();
  int room() const;  // pixels the text may take without the field scrolling

  QLineEdit* field_;
  QFont full_;   // the field's own font, at full width
  QFont shown_;  // the font last given to the field
};

}  // namespace terkolo
