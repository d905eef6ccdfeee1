// SPDX-License-Identifier: GPL-3.0-or-later
#include "throw_list_label.h"

#include <QPainter>
#include <QStyle>

#include "stretch_fit.h"

namespace terkolo {

namespace {

const QString kEllipsis = QStringLiteral("…");
const QString kSeparator = QStringLiteral(", ");

// "…" and as many of the newest values as fit the room in the font. Whole
// values only while one fits, since half a value reads as another value.
QString newestThatFit(const QString& list, const QFont& font, int room) {
  auto fits = [&](qsizetype from) {
    return StretchFit::extent(kEllipsis + list.mid(from), font) <= room;
  };
  for (qsizetype at = list.indexOf(kSeparator); at >= 0; at = list.indexOf(kSeparator, at + 1)) {
    const qsizetype from = at + kSeparator.size();
    if (list.mid(from).trimmed().isEmpty()) break;  // no value after this one
    if (fits(from)) return kEllipsis + list.mid(from);
  }
  for (qsizetype from = 1; from < list.size(); ++from)
    if (fits(from)) return kEllipsis + list.mid(from);
  return kEllipsis;
}

}  // namespace

ThrowListLabel::Shown ThrowListLabel::shown() const {
  const StretchFit whole(font(), text(), room());
  if (whole.fits()) return {text(), whole.font()};
  const QString cut =
      newestThatFit(text(), StretchFit::stretched(font(), StretchFit::kNarrowest), room());
  return {cut, StretchFit(font(), cut, room()).font()};
}

void ThrowListLabel::paintEvent(QPaintEvent* event) {
  const Shown shown = this->shown();
  if (shown.text == text() && shown.font == font()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  drawFrame(&painter);
  painter.setFont(shown.font);
  style()->drawItemText(&painter, contentsRect(), alignment(), palette(), isEnabled(), shown.text,
                        foregroundRole());
}

}  // namespace terkolo
