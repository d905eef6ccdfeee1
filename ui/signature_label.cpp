#include "signature_label.h"

#include <QPainter>
#include <algorithm>

namespace terkolo {

void SignatureLabel::paintEvent(QPaintEvent*) {
  if (text().isEmpty()) return;
  const QFontMetricsF full(font());
  QFont shown = font();
  const qreal advance = full.horizontalAdvance(text());
  if (advance > width())
    shown.setPixelSize(std::max(1, static_cast<int>(font().pixelSize() * width() / advance)));
  const QFontMetricsF metrics(shown);
  QPainter painter(this);
  painter.setFont(shown);
  painter.setPen(palette().color(foregroundRole()));
  const qreal x = (width() - metrics.horizontalAdvance(text())) / 2;
  painter.drawText(QPointF(x, full.ascent()), text());
}

}  // namespace terkolo
