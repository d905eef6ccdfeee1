// SPDX-License-Identifier: GPL-3.0-or-later
// The board paints its large texts from pictures once it has painted them
// twice: what it shows must be what drawing them anew shows, ink beyond the
// advances included (an A's feet), at a 4K size; and a change repaints what changed, nothing left
// of the old texts.

#include <QPainter>
#include <QTest>

#include "board.h"
#include "own_look.h"
#include "window_driver.h"

using namespace driver;
using terkolo::Board;

namespace {

// Pixels whose channels differ by more than compositing's rounding: an
// edge's pixel of a picture laid over a coloured box may come out a few
// levels off; a glyph cut off or left behind differs by far more.
constexpr int kRounding = 8;

int differences(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int column = 0; column < x.width(); ++column)
      if (std::abs(qRed(p[column]) - qRed(q[column])) > kRounding ||
          std::abs(qGreen(p[column]) - qGreen(q[column])) > kRounding ||
          std::abs(qBlue(p[column]) - qBlue(q[column])) > kRounding)
        ++count;
  }
  return count;
}

// The board painted as paintEvent paints it, into a picture at that ratio.
QImage painted(Board& board, qreal ratio) {
  QImage image((QSizeF(board.size()) * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  board.render(&image);
  return image;
}

// The same texts drawn anew, with no pictures.
QImage drawnAnew(Board& board, qreal ratio) {
  QImage image((QSizeF(board.size()) * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  QPainter painter(&image);
  painter.fillRect(board.rect(), terkolo::BoardLayout::kBackground);
  const terkolo::BoardLayout& layout = board.boardLayout();
  for (const auto& box : layout.boxes()) painter.fillRect(box.rect, box.fill);
  for (const auto& text : layout.texts()) {
    painter.setFont(text.font());
    painter.setPen(text.color);
    painter.drawText(text.rect, static_cast<int>(text.alignment), text.text);
  }
  return image;
}

}  // namespace

class TestBoardPaint : public QObject {
  Q_OBJECT

  std::unique_ptr<TMain> m;

 private slots:
  void initTestCase() { terkolo::useOwnLook(); }
  void init() { QVERIFY(openWindow(m)); }
  void cleanup() { m.reset(); }

  // A 4K board, at the screen's device pixel ratio (ctest runs this at 1
  // and 2).
  void pictures_as_drawn() {
    Board& board = m->board();
    const qreal ratio = board.devicePixelRatioF();
    const QSize size = (QSizeF(3840, 2160) / ratio).toSize();
    for (const char* signature : {"A", "W", "J"}) addPlayer(*m, QString::fromLatin1(signature));
    click(m->Button3);
    QCOMPARE(play(*m, QStringLiteral("7 5 3 9")), QString());
    board.resize(size);
    // Painted once as drawn, then with pictures made and used.
    for (int paint = 0; paint < 3; ++paint) painted(board, ratio);
    QCOMPARE(differences(painted(board, ratio), drawnAnew(board, ratio)), 0);
    // Another dart and another turn: the texts of before are gone.
    QCOMPARE(play(*m, QStringLiteral("1 2")), QString());
    QCOMPARE(differences(painted(board, ratio), drawnAnew(board, ratio)), 0);
  }
};

QTEST_MAIN(TestBoardPaint)
#include "test_board_paint.moc"
