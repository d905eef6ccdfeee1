// SPDX-License-Identifier: GPL-3.0-or-later
#include "caller_notice.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPainter>

#include "fonts.h"

namespace terkolo {

namespace {
constexpr int kPadding = 6;
constexpr int kMargin = 8;
// Dark on the window's light face, so it reads as something passing over it.
const QColor kBackground(32, 32, 32, 230);
const QColor kText(255, 255, 255);
}  // namespace

CallerNotice::CallerNotice(QWidget* window) : QWidget(window) {
  setObjectName(QStringLiteral("CallerNotice"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setFont(windowFont(QStringLiteral("Verdana"), 12, true));
  hide();
  timer_.setSingleShot(true);
  timer_.setInterval(kShownMs);
  connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
}

void CallerNotice::showText(const QString& text) {
  text_ = text;
  setAccessibleName(text);
  place();
  raise();
  show();
  update();
  timer_.start();
  // Screen readers hear it as they would a status line.
  QAccessibleEvent event(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

// Centred at the bottom of the window, as wide as its text.
void CallerNotice::place() {
  const QFontMetrics metrics(font());
  const QSize size(metrics.horizontalAdvance(text_) + 2 * kPadding,
                   metrics.height() + 2 * kPadding);
  const QWidget* window = parentWidget();
  setGeometry((window->width() - size.width()) / 2, window->height() - size.height() - kMargin,
              size.width(), size.height());
}

void CallerNotice::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kBackground);
  painter.drawRoundedRect(QRectF(rect()), kPadding, kPadding);
  painter.setPen(kText);
  painter.drawText(rect(), Qt::AlignCenter, text_);
}

}  // namespace terkolo
