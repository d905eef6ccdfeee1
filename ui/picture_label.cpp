// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_label.h"

#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "stored_picture.h"

namespace terkolo {

namespace {
// Picks the stored rendering for a screen density, scales it to exact device pixels and shows it.
// The constructor, showing and a change of screen all go through choose(), which keeps the present
// pixmap while the ratio is the same.
constexpr int kLargestDensity = 3;
}

PictureLabel::PictureLabel(const QString& base, int side, QWidget* parent)
    : QLabel(parent), base_(base), side_(side) {
  choose();
}

QPixmap PictureLabel::picture(const QString& base, int side, qreal ratio) {
  // A ratio of 1.25 takes the 2x rendering; 2.0005 stays at 2x thanks to the 0.001. Above 3 the
  // largest one is enlarged.
  const int density = std::clamp(static_cast<int>(std::ceil(ratio - 0.001)), 1, kLargestDensity);
  QImage image = storedPicture(QStringLiteral("%1@%2x.pixels").arg(base).arg(density));
  const int pixels = qRound(side * ratio);
  if (image.width() != pixels || image.height() != pixels)
    image = image.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QPixmap pixmap = QPixmap::fromImage(std::move(image));
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

bool PictureLabel::event(QEvent* event) {
  if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal) choose();
  return QLabel::event(event);
}

void PictureLabel::choose() {
  const qreal ratio = devicePixelRatioF();
  if (!pixmap().isNull() && pixmap().devicePixelRatio() == ratio) return;
  setPixmap(picture(base_, side_, ratio));
}

}  // namespace terkolo
