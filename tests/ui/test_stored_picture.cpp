// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures stored as raw pixels are exactly what the program would get
// from their PNGs: the intro picture as read, the icon as a pixmap holds it.

#include <QIcon>
#include <QPixmap>
#include <QTest>

#include "main.h"
#include "picture_label.h"
#include "stored_picture.h"

class TestStoredPicture : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { TMain m; }  // loads the resources

  void same_as_the_png_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("asPixmap");
    for (const char* density : {"1", "2", "3"})
      QTest::newRow(density) << QStringLiteral("intro@%1x").arg(density) << false;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
      QTest::newRow(qPrintable(QString::number(size)))
          << QStringLiteral("icon-%1").arg(size) << true;
  }

  void same_as_the_png() {
    QFETCH(QString, name);
    QFETCH(bool, asPixmap);
    const QImage stored = terkolo::storedPicture(QStringLiteral(":/terkolo/%1.pixels").arg(name));
    QImage png(QStringLiteral(":/terkolo/%1.png").arg(name));
    QVERIFY(!png.isNull());
    if (asPixmap) png = QPixmap::fromImage(png).toImage();
    QCOMPARE(stored.format(), png.format());
    QCOMPARE(stored.size(), png.size());
    QVERIFY(stored == png);
    // Read in place, from the program's data.
    QCOMPARE(stored.constBits(),
             terkolo::storedPicture(QStringLiteral(":/terkolo/%1.pixels").arg(name)).constBits());
  }

  // The window icon gives what an icon of the PNGs' pixmaps gives, for every
  // size it holds and sizes between and beyond them. (An icon of the PNG files
  // themselves is no reference: Qt 6.8 chooses among files by logical size
  // and, for 16 px at 2, enlarges the 24-pixel file.)
  void window_icon_as_from_the_pngs() {
    TMain m;
    QIcon fromPngs;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
      fromPngs.addPixmap(QPixmap(QStringLiteral(":/terkolo/icon-%1.png").arg(size)));
    QCOMPARE(m.windowIcon().availableSizes(), fromPngs.availableSizes());
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256, 20, 40, 100, 300})
      for (qreal ratio : {1.0, 1.5, 2.0}) {
        const QImage ours = m.windowIcon().pixmap(QSize(side, side), ratio).toImage();
        QVERIFY2(ours == fromPngs.pixmap(QSize(side, side), ratio).toImage(),
                 qPrintable(QStringLiteral("%1 px at %2").arg(side).arg(ratio)));
      }
  }

  // Where a rendering has exactly the pixels asked for, it is used as it is,
  // never another size scaled: sharp on every screen density.
  void window_icon_takes_the_exact_rendering_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("rendering");
    QTest::newRow("16 px at 1") << 16 << 1.0 << 16;
    QTest::newRow("16 px at 1.5") << 16 << 1.5 << 24;
    QTest::newRow("16 px at 2") << 16 << 2.0 << 32;
    QTest::newRow("24 px at 2") << 24 << 2.0 << 48;
    QTest::newRow("32 px at 1.5") << 32 << 1.5 << 48;
    QTest::newRow("32 px at 2") << 32 << 2.0 << 64;
    QTest::newRow("64 px at 2") << 64 << 2.0 << 128;
    QTest::newRow("128 px at 2") << 128 << 2.0 << 256;
  }

  void window_icon_takes_the_exact_rendering() {
    QFETCH(int, side);
    QFETCH(qreal, ratio);
    QFETCH(int, rendering);
    TMain m;
    const QPixmap pixmap = m.windowIcon().pixmap(QSize(side, side), ratio);
    QCOMPARE(pixmap.size(), QSize(rendering, rendering));
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    const QImage png = QPixmap(QStringLiteral(":/terkolo/icon-%1.png").arg(rendering)).toImage();
    QVERIFY(pixmap.toImage() == png);
  }

  void not_a_picture() {
    QVERIFY(terkolo::storedPicture(QStringLiteral(":/terkolo/none.pixels")).isNull());
    QVERIFY(terkolo::storedPicture(QStringLiteral(":/terkolo/intro@1x.png")).isNull());
  }
};

QTEST_MAIN(TestStoredPicture)
#include "test_stored_picture.moc"
