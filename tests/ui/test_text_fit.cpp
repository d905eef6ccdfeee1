// SPDX-License-Identifier: GPL-3.0-or-later
// Texts too wide for where they are shown: the throw field, the signature and
// the turn's list are drawn narrower by one rule, the font stretched just
// enough and never below a floor; a text that fits is drawn as it always was.
// What the game wrote and reads back stays as it wrote it.

#include <QFontInfo>
#include <QPainter>

#include "fonts.h"
#include "own_look.h"
#include "stretch_fit.h"
#include "throw_list_label.h"
#include "up_down.h"
#include "window_driver.h"

using terkolo::StretchFit;

namespace {

// The box around every pixel that differs from the background.
QRect inkBox(const QImage& shot, const QRect& area, QRgb background) {
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (shot.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
  return box;
}

QImage grabbed(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The text drawn on its own, in the font given, on a white sheet wide enough
// for all of it, from its origin at (100, 20 + ascent).
QImage drawnAlone(const QString& text, const QFont& font) {
  const QFontMetrics metrics(font);
  QImage image(metrics.horizontalAdvance(text) + 200, metrics.height() + 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(100, 20 + metrics.ascent(), text);
  return image;
}

int inkWidth(const QString& text, const QFont& font) {
  const QImage image = drawnAlone(text, font);
  return inkBox(image, image.rect(), qRgb(255, 255, 255)).width();
}

// A plain label set up as the given one, showing the text at full width: how
// the window drew it before any fitting, and still draws a text that fits.
std::unique_ptr<QLabel> plainLike(const QLabel* label, const QString& text, int width = -1) {
  auto plain = std::make_unique<QLabel>();
  plain->setPalette(label->palette());
  plain->setFont(label->font());
  plain->setTextFormat(label->textFormat());
  plain->setAlignment(label->alignment());
  plain->resize(width < 0 ? label->width() : width, label->height());
  plain->setText(text);
  return plain;
}

QString describe(const QRect& r) {
  return QStringLiteral("%1..%2 x %3..%4")
      .arg(r.left())
      .arg(r.right())
      .arg(r.top())
      .arg(r.bottom());
}

}  // namespace

class TestTextFit : public QObject {
  Q_OBJECT

  std::unique_ptr<TMain> m;

  // Types into the field as the scorer does, one key at a time; '\b' is Backspace.
  void type(const QString& keys) {
    for (const QChar c : keys) {
      if (c == QLatin1Char('\b'))
        QTest::keyClick(m->Hod, Qt::Key_Backspace);
      else
        QTest::keyClicks(m->Hod, QString(c));
    }
  }

  // A game of AB and CD with the given settings, the field focused and empty.
  void start(bool automat, int darts, const QString& target) {
    if (automat) driver::click(m->RadioButton2);
    m->Edit1->setFocus(Qt::TabFocusReason);
    for (int i = 3; i < darts; ++i) QTest::keyClick(m->Edit1, Qt::Key_Up);
    QCOMPARE(m->Edit1->text(), QString::number(darts));
    driver::click(m->Edit2);
    m->Edit2->selectAll();
    QTest::keyClicks(m->Edit2, target);
    driver::addPlayer(*m, QStringLiteral("AB"));
    driver::addPlayer(*m, QStringLiteral("CD"));
    driver::click(m->Button3);
    QCOMPARE(driver::phase(*m), QStringLiteral("playing"));
    QCOMPARE(QApplication::focusWidget(), m->Hod);
  }

  // The throw field's text area, and the columns of the ink within it.
  QRect fieldArea() const { return m->Hod->rect().marginsRemoved(m->Hod->textMargins()); }
  QPair<int, int> fieldInk() const {
    const QImage shot = grabbed(m->Hod);
    const QRect box = inkBox(shot, fieldArea(), m->Hod->ColorFocused().rgb());
    return {box.left(), box.right()};
  }

  // Where a label's text stands when drawn unfitted on a label wide enough.
  static QRect fullWidthInk(const QLabel* label, const QString& text) {
    auto plain = plainLike(label, text, 2000);
    const QImage shot = grabbed(plain.get());
    return inkBox(shot, shot.rect(), shot.pixel(0, 0));
  }

 private slots:
  void initTestCase() {
    terkolo::useOwnLook();
    QApplication::setCursorFlashTime(0);  // the caret always drawn, so always checked
  }

  void init() {
    m = std::make_unique<TMain>();
    m->show();
    QVERIFY(QTest::qWaitForWindowActive(m.get()));
  }
  void cleanup() { m.reset(); }

  // ---- The rule

  void rule_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("percent");  // the room, in percent of the text's full extent
    QTest::addColumn<QString>("outcome");
    const QString list = QStringLiteral("100, 100, 100, 100, ");
    const QString big = QStringLiteral("Arial Black");
    const QString verdana = QStringLiteral("Verdana");
    QTest::newRow("list, room to spare") << verdana << 16 << list << 120 << "full";
    QTest::newRow("list, just fits") << verdana << 16 << list << 100 << "full";
    QTest::newRow("list, a little too wide") << verdana << 16 << list << 95 << "narrowed";
    QTest::newRow("list, much too wide") << verdana << 16 << list << 65 << "narrowed";
    QTest::newRow("list, too wide at the floor") << verdana << 16 << list << 35 << "too wide";
    QTest::newRow("signature, fits") << big << 96 << "AB" << 100 << "full";
    QTest::newRow("signature, narrowed") << big << 96 << "WM" << 80 << "narrowed";
    QTest::newRow("signature, too wide") << big << 96 << "WW" << 30 << "too wide";
    QTest::newRow("empty") << verdana << 16 << "" << 100 << "full";
  }

  // The widest stretch that fits, or the report that even the narrowest does
  // not; the ink, drawn, stays inside the room whenever the text fits.
  void rule() {
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(QString, text);
    QFETCH(int, percent);
    QFETCH(QString, outcome);
    const QFont font = terkolo::windowFont(family, pixels, true);
    const int room = StretchFit::extent(text, font) * percent / 100;
    const StretchFit fit(font, text, room);
    auto extentAt = [&](int s) { return StretchFit::extent(text, StretchFit::stretched(font, s)); };

    QCOMPARE(fit.fits(), outcome != QLatin1String("too wide"));
    if (outcome == QLatin1String("full")) {
      QCOMPARE(fit.stretch(), 100);
      QCOMPARE(fit.font(), font);  // the very font: nothing changes for a text that fits
    } else if (outcome == QLatin1String("narrowed")) {
      QVERIFY(fit.stretch() >= StretchFit::kNarrowest && fit.stretch() < 100);
      QVERIFY(extentAt(fit.stretch()) <= room);
      QVERIFY2(extentAt(fit.stretch() + 1) > room, "a wider stretch would fit too");
    } else {
      QCOMPARE(fit.stretch(), StretchFit::kNarrowest);
      QVERIFY(extentAt(StretchFit::kNarrowest) > room);
    }
    // Only the width changes.
    const QFont shown = fit.font();
    QCOMPARE(shown.family(), font.family());
    QCOMPARE(shown.pixelSize(), font.pixelSize());
    QCOMPARE(shown.weight(), font.weight());
    QCOMPARE(QFontMetrics(shown).height(), QFontMetrics(font).height());
    QCOMPARE(QFontMetrics(shown).ascent(), QFontMetrics(font).ascent());
    if (fit.fits()) QVERIFY(inkWidth(text, shown) <= room);
  }

  // The measure covers ink that reaches out of a glyph's advance, as a slanted
  // letter's does.
  void extent_covers_the_ink_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("italic");
    QTest::newRow("figures") << "100, 7, " << false;
    QTest::newRow("slanted f") << "ff" << true;
    QTest::newRow("slanted W") << "WJ" << true;
  }

  void extent_covers_the_ink() {
    QFETCH(QString, text);
    QFETCH(bool, italic);
    for (int pixels : {16, 96}) {
      const QFont font = terkolo::windowFont(QStringLiteral("Verdana"), pixels, true, italic);
      QVERIFY2(inkWidth(text, font) <= StretchFit::extent(text, font),
               qPrintable(QStringLiteral("%1 px: ink %2, extent %3")
                              .arg(pixels)
                              .arg(inkWidth(text, font))
                              .arg(StretchFit::extent(text, font))));
    }
  }

  // ---- The throw field

  void text_is_shown_whole_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1") << "1"
                       << "1";
    QTest::newRow("20") << "20"
                        << "20";
    QTest::newRow("100") << "100"
                         << "100";
    // Space on the empty field confirms nothing and leaves its blank.
    QTest::newRow("blank and 99") << " 99"
                                  << " 99";
    QTest::newRow("$FF") << "$FF"
                         << "$FF";
    QTest::newRow("7 after 100") << "100\b\b\b7"
                                 << "7";
    QTest::newRow("100 after WWW") << "WWW\b\b\b100"
                                   << "100";
  }

  void text_is_shown_whole() {
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    start(true, 3, QStringLiteral("200"));
    if (QTest::currentTestFailed()) return;
    const QFont full = m->Hod->font();
    const int height = m->Hod->height();
    const int cell = QFontMetrics(full).height();

    type(keys);
    QCOMPARE(m->Hod->text(), shown);
    QCOMPARE(m->Hod->cursorPosition(), shown.size());
    // The same size of font and the same field.
    QCOMPARE(m->Hod->font().pixelSize(), full.pixelSize());
    QCOMPARE(m->Hod->font().family(), full.family());
    QCOMPARE(QFontMetrics(m->Hod->font()).height(), cell);
    QCOMPARE(m->Hod->height(), height);
    QCOMPARE(m->Hod->geometry(), QRect(576, 72, 153, height));
    const QFontInfo face(m->Hod->font());
    QCOMPARE(face.family(), QFontInfo(full).family());
    QCOMPARE(face.weight(), QFontInfo(full).weight());
    const QFontMetricsF natural(full);
    if (natural.horizontalAdvance(shown) <= natural.horizontalAdvance(QLatin1String("20")))
      QCOMPARE(m->Hod->font(), full);  // a text that fits keeps the font as it is
    QVERIFY(m->Hod->font() == full || m->Hod->font().stretch() >= StretchFit::kNarrowest);

    // The ink lies inside the text area, clear of both its edges, and is as
    // wide as the text drawn on its own: nothing of it is scrolled or cut away.
    const auto [left, right] = fieldInk();
    const QRect area = fieldArea();
    QVERIFY2(left > area.left() && right < area.right(),
             qPrintable(QStringLiteral("ink %1..%2, text area %3..%4")
                            .arg(left)
                            .arg(right)
                            .arg(area.left())
                            .arg(area.right())));
    const int alone = inkWidth(shown, m->Hod->font());
    QVERIFY2(right - left + 1 >= alone,
             qPrintable(QStringLiteral("ink %1 px wide, the text alone %2 px")
                            .arg(right - left + 1)
                            .arg(alone)));
  }

  // A text too wide even at the narrowest stretch (no value the game takes
  // is) is drawn at that stretch, and the field scrolls it as any field does:
  // the newest characters in view, the oldest cut at the left edge.
  void too_wide_text_shows_its_end_data() {
    QTest::addColumn<QString>("keys");
    QTest::newRow("WWW") << "WWW";
    QTest::newRow("MWM") << "MWM";
  }

  void too_wide_text_shows_its_end() {
    QFETCH(QString, keys);
    start(true, 3, QStringLiteral("200"));
    if (QTest::currentTestFailed()) return;
    const QFont full = m->Hod->font();
    type(keys);
    QCOMPARE(m->Hod->text(), keys);
    QCOMPARE(m->Hod->font().stretch(), StretchFit::kNarrowest);
    QCOMPARE(m->Hod->font().pixelSize(), full.pixelSize());
    QCOMPARE(QFontMetrics(m->Hod->font()).height(), QFontMetrics(full).height());
    const auto [left, right] = fieldInk();
    const QRect area = fieldArea();
    QCOMPARE(left, area.left());  // cut by the edge
    QVERIFY2(right < area.right(), qPrintable(QStringLiteral("ink ends at %1").arg(right)));
  }

  // ---- The signature

  void signature_data() {
    QTest::addColumn<QString>("signature");
    QTest::addColumn<int>("width");  // of the label; the window's is 169
    QTest::addColumn<QString>("outcome");
    QTest::newRow("I") << "I" << 169 << "full";
    QTest::newRow("AB") << "AB" << 169 << "full";
    QTest::newRow("ŠŽ") << "ŠŽ" << 169 << "full";
    QTest::newRow("WM") << "WM" << 169 << "narrowed";
    QTest::newRow("WW") << "WW" << 169 << "narrowed";
    QTest::newRow("mm") << "mm" << 120 << "narrowed";
    QTest::newRow("WW in a narrow label") << "WW" << 60 << "smaller";
  }

  // A signature that fits is drawn as it always was. A wider one is drawn
  // narrower, whole, as tall and on the same baseline as the same letters at
  // full width; only one too wide even at the narrowest is drawn smaller,
  // still on that baseline.
  void signature() {
    QFETCH(QString, signature);
    QFETCH(int, width);
    QFETCH(QString, outcome);
    QLabel* hrac = m->Hrac;
    hrac->resize(width, hrac->height());
    hrac->setText(signature);
    hrac->show();
    QCOMPARE(hrac->text(), signature);
    const QImage shot = grabbed(hrac);
    const QRect ink = inkBox(shot, shot.rect(), shot.pixel(0, 0));
    const QRect full = fullWidthInk(hrac, signature);
    QVERIFY(!ink.isEmpty());

    if (outcome == QLatin1String("full")) {
      QCOMPARE(shot, grabbed(plainLike(hrac, signature).get()));
      return;
    }
    QVERIFY2(ink.left() > 0 && ink.right() < width - 1,
             qPrintable(QStringLiteral("ink %1, label %2 wide").arg(describe(ink)).arg(width)));
    if (outcome == QLatin1String("narrowed")) {
      QCOMPARE(ink.bottom(), full.bottom());  // the baseline
      QCOMPARE(ink.top(), full.top());
      QVERIFY(ink.width() < full.width());
      const QFont narrowest = StretchFit::stretched(hrac->font(), StretchFit::kNarrowest);
      QVERIFY(ink.width() >= inkWidth(signature, narrowest));
    } else {
      // The smaller letters' lowest row of ink may round a pixel higher.
      QVERIFY2(
          qAbs(ink.bottom() - full.bottom()) <= 1,
          qPrintable(QStringLiteral("ink %1, at full size %2").arg(describe(ink), describe(full))));
      QVERIFY(ink.top() > full.top());
    }
  }

  // ---- The turn's list

  void list_data() {
    QTest::addColumn<bool>("automat");
    QTest::addColumn<int>("darts");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("list");  // as the game writes it
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("newest");  // for a cut list, what must show at its end
    QTest::newRow("Klasická, two values") << false << 3 << "10 7"
                                          << "10, 7, "
                                          << "full"
                                          << "";
    QTest::newRow("Automat, three hundreds") << true << 5 << "100 100 100"
                                             << "100, 100, 100, "
                                             << "full"
                                             << "";
    QTest::newRow("Automat, four hundreds") << true << 5 << "100 100 100 100"
                                            << "100, 100, 100, 100, "
                                            << "narrowed"
                                            << "";
    QTest::newRow("Automat, trebles") << true << 5 << "F3 60 F3 60 F3 60 F3 60"
                                      << "180, 180, 180, 180, "
                                      << "narrowed"
                                      << "";
    QTest::newRow("Klasická, nine tens") << false << 10 << "10 10 10 10 10 10 10 10 10"
                                         << "10, 10, 10, 10, 10, 10, 10, 10, 10, "
                                         << "narrowed"
                                         << "";
    QTest::newRow("Automat, nine values") << true << 10 << "100 100 100 100 100 100 100 F3 30 5"
                                          << "100, 100, 100, 100, 100, 100, 100, 90, 5, "
                                          << "cut"
                                          << "100, 90, 5, ";
    // A correction empties the list; what follows is drawn afresh.
    QTest::newRow("Automat, four hundreds corrected") << true << 5 << "100 100 100 100 F5 20"
                                                      << "20, "
                                                      << "full"
                                                      << "";
  }

  void list() {
    QFETCH(bool, automat);
    QFETCH(int, darts);
    QFETCH(QString, script);
    QFETCH(QString, list);
    QFETCH(QString, outcome);
    QFETCH(QString, newest);
    start(automat, darts, QStringLiteral("990"));
    if (QTest::currentTestFailed()) return;
    QCOMPARE(driver::play(*m, script), QString());
    auto* label = dynamic_cast<terkolo::ThrowListLabel*>(m->SeznamHodu);
    QVERIFY(label);
    QCOMPARE(label->text(), list);  // what the game wrote, whatever is drawn
    QCOMPARE(QString::fromStdString(m->display().text(terkolo::Item::SeznamHodu)), list);

    const QImage shot = grabbed(label);
    const QRect ink = inkBox(shot, shot.rect(), shot.pixel(0, 0));
    const QRect full = fullWidthInk(label, list);
    if (outcome == QLatin1String("full")) {
      QCOMPARE(label->shownText(), list);
      QCOMPARE(label->shownFont(), label->font());
      QCOMPARE(shot, grabbed(plainLike(label, list).get()));
      return;
    }
    // Whole, narrower, inside the label, as tall as at full width.
    QVERIFY2(ink.left() > 0 && ink.right() < label->width() - 1,
             qPrintable(QStringLiteral("ink %1").arg(describe(ink))));
    QCOMPARE(ink.bottom(), full.bottom());
    const QFont shown = label->shownFont();
    QVERIFY(shown.stretch() >= StretchFit::kNarrowest && shown.stretch() < 100);
    QCOMPARE(shown.pixelSize(), label->font().pixelSize());
    QCOMPARE(QFontMetrics(shown).height(), QFontMetrics(label->font()).height());
    // What is drawn is the shown text in the shown font, laid out as a label
    // lays out its text: nothing of it is cut away.
    auto reference = plainLike(label, label->shownText());
    reference->setFont(shown);
    QCOMPARE(shot, grabbed(reference.get()));
    if (outcome == QLatin1String("narrowed")) {
      QCOMPARE(label->shownText(), list);
      QCOMPARE(ink.top(), full.top());
      return;
    }
    // Cut: "…" and the newest values, whole, as the game wrote them.
    const QString drawn = label->shownText();
    QVERIFY2(drawn.startsWith(QStringLiteral("…")), qPrintable(drawn));
    const QString kept = drawn.mid(1);
    QVERIFY2(list.endsWith(kept) && list.chopped(kept.size()).endsWith(QStringLiteral(", ")),
             qPrintable(drawn));
    QVERIFY2(kept.endsWith(newest), qPrintable(drawn));
    // No older value would fit as well, even at the narrowest stretch.
    const QString older = list.chopped(kept.size() + 2);
    const qsizetype before = older.lastIndexOf(QStringLiteral(", "));
    const QString more = QStringLiteral("…") + list.mid(before < 0 ? 0 : before + 2);
    const QFont narrowest = StretchFit::stretched(label->font(), StretchFit::kNarrowest);
    QVERIFY2(StretchFit::extent(more, narrowest) > label->width() - 2, qPrintable(more));
    // The dots of "…" sit low, on the baseline, at the left end of the ink.
    const QRect dots = inkBox(shot, QRect(ink.left(), 0, 3, shot.height()), shot.pixel(0, 0));
    QVERIFY2(dots.top() > (full.top() + full.bottom()) / 2,
             qPrintable(QStringLiteral("left end of the ink %1").arg(describe(dots))));
  }
};

QTEST_MAIN(TestTextFit)
#include "test_text_fit.moc"
