#include "field_text_fit.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QtMath>
#include <algorithm>

namespace terkolo {

namespace {

// QLineEdit keeps this many pixels between its text margins and the text.
constexpr int kLineEditMargin = 2;

// The text's advance or its ink, whichever reaches further, and a column for
// the caret after it.
int widthUsed(const QString& text, const QFont& font) {
  const QFontMetricsF metrics(font);
  return qCeil(std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right())) + 1;
}

QFont stretched(QFont font, int stretch) {
  if (stretch < 100) font.setStretch(stretch);
  return font;
}

}  // namespace

FieldTextFit::FieldTextFit(QLineEdit* field)
    : QObject(field), field_(field), full_(field->font()), shown_(full_) {
  connect(field, &QLineEdit::textChanged, this, &FieldTextFit::fit);
  fit();
}

void FieldTextFit::fit() {
  if (field_->font() != shown_) full_ = field_->font();  // a new font set from outside
  shown_ = stretched(full_, fittingStretch());
  if (field_->font() != shown_) field_->setFont(shown_);
}

// One column to spare, so the caret after the text never makes the field scroll.
int FieldTextFit::room() const {
  const QMargins margins = field_->textMargins();
  return field_->contentsRect().width() - margins.left() - margins.right() - 2 * kLineEditMargin -
         1;
}

int FieldTextFit::fittingStretch() const {
  const QString text = field_->text();
  const int full = widthUsed(text, full_);
  if (full <= room()) return 100;
  // Glyphs narrow in proportion to the stretch, give or take a pixel of
  // rounding: start from that guess and step to the widest stretch that fits.
  auto fits = [&](int stretch) { return widthUsed(text, stretched(full_, stretch)) <= room(); };
  int stretch = std::clamp(100 * room() / full, 1, 99);
  while (stretch > 1 && !fits(stretch)) --stretch;
  while (stretch < 99 && fits(stretch + 1)) ++stretch;
  return stretch;
}

}  // namespace terkolo
