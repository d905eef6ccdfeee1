// SPDX-License-Identifier: GPL-3.0-or-later
#include "Obru_Edit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>

namespace {

constexpr int kColorCount = 5;
constexpr int kHeightCount = 3;
constexpr int kEdgeWidth = 2;  // the ColorEdit edge between frame 1 and the text

// A frame of the given thickness along the inside of r.
void FrameRect(QPainter& painter, const QRect& r, int thickness, const QColor& color) {
  painter.fillRect(r.left(), r.top(), r.width(), thickness, color);
  painter.fillRect(r.left(), r.bottom() - thickness + 1, r.width(), thickness, color);
  painter.fillRect(r.left(), r.top(), thickness, r.height(), color);
  painter.fillRect(r.right() - thickness + 1, r.top(), thickness, r.height(), color);
}

}  // namespace

TObru_CustomEdit::TObru_CustomEdit(QWidget* parent)
    : QLineEdit(parent),
      colors_{Qt::white, Qt::white, Qt::black, Qt::white, Qt::black},
      heights_{1, 0, 0} {
  setFrame(false);
  setGeometry(0, 0, 121, 19);
  ApplyBand();
  SyncPalette();
  AdjustHeight();
}

void TObru_CustomEdit::SetColor(int index, const QColor& color) {
  if (index < 0 || index >= kColorCount) return;
  colors_[index] = color;
  SyncPalette();
  update();
}

void TObru_CustomEdit::SetHeight(int index, quint8 height) {
  if (index < 1 || index > kHeightCount) return;
  heights_[index - 1] = height;
  ApplyBand();
  AdjustHeight();
  update();
}

int TObru_CustomEdit::BorderSum() const { return heights_[0] + heights_[1] + heights_[2]; }

// The frames and the edge live in a band the text never enters.
void TObru_CustomEdit::ApplyBand() {
  const int s = BorderSum();
  const int band = s > 0 ? s + kEdgeWidth : 0;
  setTextMargins(band, band, band, band);
}

void TObru_CustomEdit::AdjustHeight() {
  const int s = BorderSum();
  int height = fontMetrics().height();
  if (s > 0) height += 2 * s + 2 * kEdgeWidth;
  // Fixed, so neither a layout nor a later setGeometry can squeeze the text.
  setFixedHeight(height);
}

QColor TObru_CustomEdit::Background() const { return hasFocus() ? colors_[1] : colors_[0]; }

// Base follows the current background in every colour group, so whatever the
// style paints as the panel matches, and a disabled field is not greyed.
void TObru_CustomEdit::SyncPalette() {
  QPalette pal = palette();
  const QColor back = Background();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    pal.setColor(group, QPalette::Base, back);
  pal.setColor(QPalette::Disabled, QPalette::Text, pal.color(QPalette::Active, QPalette::Text));
  if (pal != palette()) setPalette(pal);  // the PaletteChange it sends finds nothing to do
}

void TObru_CustomEdit::DrawBorders(QPainter& painter) const {
  // Drawn in device pixels: every frame edge lies a whole number of device
  // pixels in from the field's own device edge, the same on all four sides,
  // so a fractional scale neither smears a frame over a half pixel nor makes
  // one side thinner than the other.
  painter.save();
  painter.resetTransform();
  const QTransform toDevice = painter.deviceTransform();
  const qreal scale = toDevice.m11();
  const QRectF area = toDevice.mapRect(QRectF(rect()));
  const QRect device(QPoint(qRound(area.left()), qRound(area.top())),
                     QPoint(qRound(area.right()) - 1, qRound(area.bottom()) - 1));
  painter.setTransform(toDevice.inverted());
  painter.setRenderHint(QPainter::Antialiasing, false);

  int depth = 0;  // logical pixels in from the edge
  auto stack = [&](int count, const QColor& color) {
    for (int i = 0; i < count; ++i, ++depth) {
      const int from = qRound(depth * scale);
      const QRect r = device.adjusted(from, from, -from, -from);
      if (!r.isValid()) return;
      FrameRect(painter, r, qRound((depth + 1) * scale) - from, color);
    }
  };
  stack(heights_[2], colors_[4]);
  stack(heights_[1], colors_[3]);
  stack(heights_[0], colors_[2]);
  // With no frames the edge marks focus, over the outermost pixels.
  if (BorderSum() > 0 || hasFocus()) stack(kEdgeWidth, colors_[0]);
  painter.restore();
}

void TObru_CustomEdit::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    painter.fillRect(rect(), Background());
  }
  QLineEdit::paintEvent(event);
  QPainter painter(this);
  DrawBorders(painter);
}

void TObru_CustomEdit::keyPressEvent(QKeyEvent* event) {
  emit keyDown(event);
  // A receiver may have disabled the field for good; a disabled field takes no input.
  if (!isEnabled()) {
    event->ignore();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TObru_CustomEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  SyncPalette();
  update();
}

void TObru_CustomEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  SyncPalette();
  update();
}

void TObru_CustomEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  switch (event->type()) {
    case QEvent::FontChange:
      AdjustHeight();
      break;
    case QEvent::PaletteChange:
      SyncPalette();
      break;
    case QEvent::EnabledChange:
      update();
      break;
    default:
      break;
  }
}
