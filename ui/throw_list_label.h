// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

namespace terkolo {

// The values of the turn so far, as the game writes them ("20, 60, 5, "). A
// list too wide for the label is drawn narrower (the font stretched, its size
// and height kept); one too wide even at the narrowest stretch loses its
// oldest values instead, marked with "…", so the newest always show. Only the
// drawing changes: text() stays what the game wrote.
class ThrowListLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  QString shownText() const { return shown().text; }  // the caption, or "…" and its newest values
  QFont shownFont() const { return shown().font; }    // the font at the stretch it is drawn with

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Shown {
    QString text;
    QFont font;
  };
  Shown shown() const;
  int room() const { return contentsRect().width() - 2; }  // a column clear at either edge
};

}  // namespace terkolo
