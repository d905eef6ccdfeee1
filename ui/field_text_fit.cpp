// SPDX-License-Identifier: GPL-3.0-or-later
#include "field_text_fit.h"

#include <QLineEdit>

#include "stretch_fit.h"

namespace terkolo {

namespace {

// QLineEdit keeps this many pixels between its text margins and the text.
constexpr int kLineEditMargin = 2;

}  // namespace

FieldTextFit::FieldTextFit(QLineEdit* field)
    : QObject(field), field_(field), full_(field->font()), shown_(full_) {
  connect(field, &QLineEdit::textChanged, this, &FieldTextFit::fit);
  fit();
}

void FieldTextFit::fit() {
  if (field_->font() != shown_) full_ = field_->font();  // a new font set from outside
  shown_ = StretchFit(full_, field_->text(), room()).font();
  if (field_->font() != shown_) field_->setFont(shown_);
}

// A column for the caret after the text and one to spare, so the caret never
// makes the field scroll.
int FieldTextFit::room() const {
  const QMargins margins = field_->textMargins();
  return field_->contentsRect().width() - margins.left() - margins.right() - 2 * kLineEditMargin -
         2;
}

}  // namespace terkolo
