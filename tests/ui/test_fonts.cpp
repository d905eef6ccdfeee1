// SPDX-License-Identifier: GPL-3.0-or-later
// The window names the family it draws directly: the named one where it is
// installed, its stand-in where not. The faces drawn must be exactly those a
// substitution of the stand-in for the named family gives.

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "fonts.h"
#include "own_look.h"
#include "windows_font_engine.h"

namespace {

const char* const kStandIns[][2] = {
    {"Verdana", "DejaVu Sans"}, {"Arial Black", "Lato"}, {"Comic Sans MS", "Comic Neue"}};

// Czech letters, digits, and signs that some of the faces lack, so the
// fallback faces are reached as well.
const QString kSample = QStringLiteral("Žluťoučký kůň ĚŠČŘŽÝÁÍÉÚŮ 0123456789 [F5] → € ★ Ω ж");

QImage drawn(const QFont& font) {
  const QFontMetrics metrics(font);
  QImage image(metrics.horizontalAdvance(kSample) + 20, metrics.height() + 20,
               QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(10, 10 + metrics.ascent(), kSample);
  return image;
}

}  // namespace

class TestFonts : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { terkolo::useOwnLook(); }

  void chosen_family_is_installed_or_left_as_named() {
    const QStringList families = QFontDatabase::families();
    for (const auto& [named, standIn] : kStandIns) {
      const QString chosen = terkolo::chosenFamily(QString::fromLatin1(named));
      if (families.contains(QString::fromLatin1(named)))
        QCOMPARE(chosen, QString::fromLatin1(named));  // an installed face is used as it is
      else if (families.contains(QString::fromLatin1(standIn)))
        QCOMPARE(chosen, QString::fromLatin1(standIn));
      else
        QCOMPARE(chosen, QString::fromLatin1(named));
    }
    QCOMPARE(terkolo::chosenFamily(QStringLiteral("Lato")), QStringLiteral("Lato"));
  }

  void same_faces_as_substituted_data() {
    QTest::addColumn<QString>("named");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    // Every font of the window.
    QTest::newRow("Verdana 11") << "Verdana" << 11 << false << false;
    QTest::newRow("Verdana 11 bold") << "Verdana" << 11 << true << false;
    QTest::newRow("Verdana 16 bold") << "Verdana" << 16 << true << false;
    QTest::newRow("Verdana 9") << "Verdana" << 9 << false << false;
    QTest::newRow("Arial Black 96") << "Arial Black" << 96 << false << false;
    QTest::newRow("Arial Black 64") << "Arial Black" << 64 << false << false;
    QTest::newRow("Arial Black 29") << "Arial Black" << 29 << false << false;
    QTest::newRow("Comic Sans MS 35 bold italic") << "Comic Sans MS" << 35 << true << true;
  }

  void same_faces_as_substituted() {
    QFETCH(QString, named);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    const QFont chosen = terkolo::windowFont(named, pixels, bold, italic);

    // The font as it was asked for before: by the named family, with the
    // stand-in as its substitute.
    for (const auto& [name, standIn] : kStandIns)
      QFont::insertSubstitution(QString::fromLatin1(name), QString::fromLatin1(standIn));
    QFont substituted(named);
    substituted.setPixelSize(pixels);
    if (named == QLatin1String("Arial Black"))
      substituted.setWeight(QFont::Black);
    else
      substituted.setBold(bold);
    substituted.setItalic(italic);
    const QFontInfo before(substituted);
    const QImage beforeImage = drawn(substituted);
    for (const auto& [name, standIn] : kStandIns)
      QFont::removeSubstitutions(QString::fromLatin1(name));

    const QFontInfo after(chosen);
    QCOMPARE(after.family(), before.family());
    QCOMPARE(after.styleName(), before.styleName());
    QCOMPARE(after.weight(), before.weight());
    QCOMPARE(after.italic(), before.italic());
    QCOMPARE(after.pixelSize(), before.pixelSize());
    QCOMPARE(QFontMetrics(chosen).height(), QFontMetrics(substituted).height());
    QVERIFY2(drawn(chosen) == beforeImage, "the sample is drawn alike, pixel for pixel");
  }

  // The platform setting the program starts Qt with on Windows.
  void gdi_font_engine_data() {
    QTest::addColumn<QByteArray>("set");
    QTest::addColumn<QByteArray>("used");
    QTest::newRow("nothing set") << QByteArray() << QByteArray("windows:nodirectwrite");
    QTest::newRow("windows") << QByteArray("windows") << QByteArray("windows:nodirectwrite");
    QTest::newRow("windows with options") << QByteArray("windows:darkmode=0:altgr")
                                          << QByteArray("windows:darkmode=0:altgr:nodirectwrite");
    QTest::newRow("already without DirectWrite")
        << QByteArray("windows:nodirectwrite") << QByteArray("windows:nodirectwrite");
    QTest::newRow("an engine chosen")
        << QByteArray("windows:fontengine=freetype") << QByteArray("windows:fontengine=freetype");
    QTest::newRow("another platform") << QByteArray("offscreen") << QByteArray("offscreen");
    QTest::newRow("a platform named like it") << QByteArray("windowsx") << QByteArray("windowsx");
  }

  void gdi_font_engine() {
    QFETCH(QByteArray, set);
    QFETCH(QByteArray, used);
    QCOMPARE(terkolo::withGdiFontEngine(set), used);
  }
};

QTEST_MAIN(TestFonts)
#include "test_fonts.moc"
