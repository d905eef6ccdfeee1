// The throw field shows its whole text in the large font: a value too wide for
// the field is drawn narrower, never scrolled so that only part of it shows.

#include <QFontInfo>
#include <QPainter>
#include <QStyleFactory>

#include "window_driver.h"

class TestThrowFieldFit : public QObject {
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

  // How wide the ink of a text is, drawn on its own in the given font.
  static int inkWidth(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 200, metrics.height() + 40,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      painter.setFont(font);
      painter.setPen(Qt::black);
      painter.drawText(100, 20 + metrics.ascent(), text);
    }
    const auto [left, right] = inkColumns(image, image.rect(), qRgb(255, 255, 255));
    return left < 0 ? 0 : right - left + 1;
  }

  // Columns of the grabbed field holding anything but the background, within
  // the rows of the text area.
  static QPair<int, int> inkColumns(const QImage& shot, const QRect& area, QRgb background) {
    int left = -1, right = -1;
    for (int x = 0; x < shot.width(); ++x)
      for (int y = area.top(); y <= area.bottom(); ++y)
        if (shot.pixel(x, y) != background && area.contains(x, y)) {
          if (left < 0) left = x;
          right = x;
          break;
        }
    return {left, right};
  }

 private slots:
  void initTestCase() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setCursorFlashTime(0);  // the caret always drawn, so always checked
  }

  // An Automat game of two, with the field focused and empty.
  void init() {
    m = std::make_unique<TMain>();
    m->show();
    QVERIFY(QTest::qWaitForWindowActive(m.get()));
    driver::click(m->RadioButton2);
    driver::addPlayer(*m, QStringLiteral("AB"));
    driver::addPlayer(*m, QStringLiteral("CD"));
    driver::click(m->Button3);
    QCOMPARE(driver::phase(*m), QStringLiteral("playing"));
    QCOMPARE(QApplication::focusWidget(), m->Hod);
  }
  void cleanup() { m.reset(); }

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
    QTest::newRow("WWW") << "WWW"
                         << "WWW";
    QTest::newRow("7 after 100") << "100\b\b\b7"
                                 << "7";
    QTest::newRow("100 after WWW") << "WWW\b\b\b100"
                                   << "100";
  }

  void text_is_shown_whole() {
    QFETCH(QString, keys);
    QFETCH(QString, shown);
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

    // The ink lies inside the text area, clear of both its edges, and is as
    // wide as the text drawn on its own: nothing of it is scrolled or cut away.
    const QImage shot = m->Hod->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area = m->Hod->rect().marginsRemoved(m->Hod->textMargins());
    const QRgb background = m->Hod->ColorFocused().rgb();
    const auto [left, right] = inkColumns(shot, area, background);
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
};

QTEST_MAIN(TestThrowFieldFit)
#include "test_throw_field_fit.moc"
