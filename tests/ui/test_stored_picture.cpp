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

  void window_icon_as_from_the_pngs() {
    TMain m;
    QIcon fromPngs;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
      fromPngs.addFile(QStringLiteral(":/terkolo/icon-%1.png").arg(size), QSize(size, size));
    QCOMPARE(m.windowIcon().availableSizes(), fromPngs.availableSizes());
    // Every size the icon holds, and sizes between and beyond them.
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256, 20, 40, 100, 300})
      for (qreal ratio : {1.0, 1.5, 2.0}) {
        const QImage ours = m.windowIcon().pixmap(QSize(side, side), ratio).toImage();
        QVERIFY2(ours == fromPngs.pixmap(QSize(side, side), ratio).toImage(),
                 qPrintable(QStringLiteral("%1 px at %2").arg(side).arg(ratio)));
      }
  }

  void not_a_picture() {
    QVERIFY(terkolo::storedPicture(QStringLiteral(":/terkolo/none.pixels")).isNull());
    QVERIFY(terkolo::storedPicture(QStringLiteral(":/terkolo/intro@1x.png")).isNull());
  }
};

QTEST_MAIN(TestStoredPicture)
#include "test_stored_picture.moc"
