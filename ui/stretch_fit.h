// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

namespace terkolo {

// The one rule by which a text too wide for its room is drawn narrower: the
// widest stretch of the font, up to 100 (the font as it is), at which the text
// fits. Only the glyphs' width changes: family, size, weight and height stay,
// so a narrowed text stands as tall, and on the same baseline, as any other.
class StretchFit {
 public:
  // The narrowest the window draws: below half width the bold 16-pixel
  // figures of the turn's list run into each other.
  static constexpr int kNarrowest = 50;

  StretchFit(const QFont& font, const QString& text, int room);

  bool fits() const { return fits_; }       // false: too wide even at kNarrowest
  int stretch() const { return stretch_; }  // kNarrowest … 100
  QFont font() const { return stretched(font_, stretch_); }

  // Pixels the text takes in the font: its advance, widened by any ink that
  // reaches beyond it on either side.
  static int extent(const QString& text, const QFont& font);
  // The font at a stretch; at 100 the very font given, so it compares equal.
  static QFont stretched(QFont font, int stretch);

 private:
  bool fitsAt(int stretch) const;

  QFont font_;
  QString text_;
  int room_;
  int stretch_ = 100;
  bool fits_ = true;
};

}  // namespace terkolo
