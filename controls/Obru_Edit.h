// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QLineEdit>
#include <QtGlobal>

class QKeyEvent;
class QPainter;

// A single-line edit that draws up to three stacked coloured frames and a
// 2-pixel inner edge around its text instead of the style's border, switches
// its background between an idle and a focused colour, and takes its height
// from its font. The frame band is reserved as text margins, so text, caret,
// selection and mouse hits never reach it.
class TObru_CustomEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TObru_CustomEdit(QWidget* parent = nullptr);

 signals:
  // Sent for every key press before the field handles the key; the field then
  // processes it as usual, so a receiver cannot swallow it.
  void keyDown(QKeyEvent* event);

 protected:
  // Colour index: 0 ColorEdit, 1 ColorFocused, 2..4 Border1Color..Border3Color.
  void SetColor(int index, const QColor& color);
  // Height index: 1..3 Border1Height..Border3Height.
  void SetHeight(int index, quint8 height);

  QColor ColorEdit() const { return colors_[0]; }
  QColor ColorFocused() const { return colors_[1]; }
  QColor Border1Color() const { return colors_[2]; }
  QColor Border2Color() const { return colors_[3]; }
  QColor Border3Color() const { return colors_[4]; }
  quint8 Border1Height() const { return heights_[0]; }
  quint8 Border2Height() const { return heights_[1]; }
  quint8 Border3Height() const { return heights_[2]; }

  void SetColorEdit(const QColor& c) { SetColor(0, c); }
  void SetColorFocused(const QColor& c) { SetColor(1, c); }
  void SetBorder1Color(const QColor& c) { SetColor(2, c); }
  void SetBorder2Color(const QColor& c) { SetColor(3, c); }
  void SetBorder3Color(const QColor& c) { SetColor(4, c); }
  void SetBorder1Height(quint8 h) { SetHeight(1, h); }
  void SetBorder2Height(quint8 h) { SetHeight(2, h); }
  void SetBorder3Height(quint8 h) { SetHeight(3, h); }

  // Height := font cell height, plus 2*S + 4 when there is a frame band.
  void AdjustHeight();
  // Frames outermost first, then the inner edge; drawn over the base painting.
  void DrawBorders(QPainter& painter) const;

  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  int BorderSum() const;  // S
  void ApplyBand();
  QColor Background() const;
  void SyncPalette();

  QColor colors_[5];
  quint8 heights_[3];
};

// The field as used in windows: the frame properties made public and exposed
// as Qt properties.
class TObru_Edit : public TObru_CustomEdit {
  Q_OBJECT
  Q_PROPERTY(QColor ColorEdit READ ColorEdit WRITE SetColorEdit)
  Q_PROPERTY(QColor ColorFocused READ ColorFocused WRITE SetColorFocused)
  Q_PROPERTY(QColor Border1Color READ Border1Color WRITE SetBorder1Color)
  Q_PROPERTY(QColor Border2Color READ Border2Color WRITE SetBorder2Color)
  Q_PROPERTY(QColor Border3Color READ Border3Color WRITE SetBorder3Color)
  Q_PROPERTY(quint8 Border1Height READ Border1Height WRITE SetBorder1Height)
  Q_PROPERTY(quint8 Border2Height READ Border2Height WRITE SetBorder2Height)
  Q_PROPERTY(quint8 Border3Height READ Border3Height WRITE SetBorder3Height)

 public:
  using TObru_CustomEdit::TObru_CustomEdit;

  using TObru_CustomEdit::Border1Color;
  using TObru_CustomEdit::Border1Height;
  using TObru_CustomEdit::Border2Color;
  using TObru_CustomEdit::Border2Height;
  using TObru_CustomEdit::Border3Color;
  using TObru_CustomEdit::Border3Height;
  using TObru_CustomEdit::ColorEdit;
  using TObru_CustomEdit::ColorFocused;
  using TObru_CustomEdit::SetBorder1Color;
  using TObru_CustomEdit::SetBorder1Height;
  using TObru_CustomEdit::SetBorder2Color;
  using TObru_CustomEdit::SetBorder2Height;
  using TObru_CustomEdit::SetBorder3Color;
  using TObru_CustomEdit::SetBorder3Height;
  using TObru_CustomEdit::SetColorEdit;
  using TObru_CustomEdit::SetColorFocused;
};
