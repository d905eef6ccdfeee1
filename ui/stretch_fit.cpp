// SPDX-License-Identifier: GPL-3.0-or-later
#include "stretch_fit.h"

#include <QFontMetricsF>
#include <QtMath>
#include <algorithm>

namespace terkolo {

StretchFit::StretchFit(const QFont& font, const QString& text, int room)
    : font_(font), text_(text), room_(room) {
  const int full = extent(text, font);
  if (full <= room) return;
  // Glyphs narrow in proportion to the stretch, give or take a pixel of
  // rounding: start from that guess and step to the widest stretch that fits.
  stretch_ = std::clamp(100 * room / full, kNarrowest, 99);
  while (stretch_ > kNarrowest && !fitsAt(stretch_)) --stretch_;
  fits_ = fitsAt(stretch_);
  while (fits_ && stretch_ < 99 && fitsAt(stretch_ + 1)) ++stretch_;
}

int StretchFit::extent(const QString& text, const QFont& font) {
  const QFontMetricsF metrics(font);
  const QRectF ink = metrics.boundingRect(text);
  return qCeil(std::max(metrics.horizontalAdvance(text), ink.right()) - std::min(0.0, ink.left()));
}

QFont StretchFit::stretched(QFont font, int stretch) {
  if (stretch < 100) font.setStretch(stretch);
  return font;
}

bool StretchFit::fitsAt(int stretch) const {
  return extent(text_, stretched(font_, stretch)) <= room_;
}

}  // namespace terkolo
