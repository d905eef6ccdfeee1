// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QString>

namespace terkolo {

// Shows a picture rendered while building at 1x, 2x and 3x the screen's
// density (stored as raw pixels, "<base>@<n>x.pixels"), taking the smallest
// rendering at or above the density of the screen it is on, scaled down
// smoothly, so it stays sharp at any scale. The density is only sure once the
// window is on a screen, so the picture is chosen again when the label is
// shown or moves to another screen.
class PictureLabel : public QLabel {
  Q_OBJECT

 public:
  PictureLabel(const QString& base, int side, QWidget* parent = nullptr);

  // The picture for a density, side x side logical pixels.
  static QPixmap picture(const QString& base, int side, qreal ratio);

 protected:
  bool event(QEvent* event) override;

 private:
  void choose();

  QString base_;
  int side_;
};

}  // namespace terkolo
