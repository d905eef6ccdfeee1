// SPDX-License-Identifier: GPL-3.0-or-later
#include "signature_label.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "stretch_fit.h"

namespace terkolo {

void SignatureLabel::paintEvent(QPaintEvent* event) {
  // Worked out anew at each paint, so a change of text, font or width needs no bookkeeping.
  const StretchFit fit(font(), text(), room());
  if (fit.stretch() == 100) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.setFont(fit.font());
  if (!fit.fits()) {
    drawShrunk(painter, fit.font());
    return;
  }
  style()->drawItemText(&painter, contentsRect(), alignment(), palette(), isEnabled(), text(),
                        foregroundRole());
}

// The last resort: a smaller size at the narrowest stretch, centred, its
// baseline where the label's own font has it.
void SignatureLabel::drawShrunk(QPainter& painter, QFont font) {
  const int full = StretchFit::extent(text(), font);
  // A first guess by proportion: 40 pixels, 120 wide in a room of 90, gives 30. QFontInfo is asked
  // because a font set in points has no pixel size of its own.
  font.setPixelSize(std::max(1, QFontInfo(font).pixelSize() * room() / full));
  // Widths do not shrink exactly with the size, so it steps down until the text fits or is one
  // pixel high.
  while (font.pixelSize() > 1 && StretchFit::extent(text(), font) > room())
    font.setPixelSize(font.pixelSize() - 1);
  painter.setFont(font);
  painter.setPen(palette().color(foregroundRole()));
  const QRect area = contentsRect();
  const qreal x = area.left() + (area.width() - QFontMetricsF(font).horizontalAdvance(text())) / 2;
  painter.drawText(QPointF(x, area.top() + QFontMetricsF(this->font()).ascent()), text());
}

}  // namespace terkolo
