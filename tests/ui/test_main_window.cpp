// SPDX-License-Identifier: GPL-3.0-or-later
// The window as it opens: controls, texts, fonts, stacking, tab order, the
// link label and the key codes of the throw field.

#include <QDesktopServices>
#include <QFontInfo>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QToolButton>
#include <QUrl>

#include "fonts.h"
#include "frame_centring.h"
#include "own_look.h"
#include "up_down.h"
#include "virtual_key.h"
#include "window_driver.h"

class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened << url; }
};

class TestMainWindow : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { terkolo::useOwnLook(); }

  void window() {
    TMain m;
    QCOMPARE(m.objectName(), QStringLiteral("Main"));
    QCOMPARE(m.windowTitle(), QStringLiteral("Terkolo"));
    QCOMPARE(m.size(), QSize(736, 344));
    QCOMPARE(m.minimumSize(), QSize(736, 344));
    QCOMPARE(m.maximumSize(), QSize(736, 344));
    QVERIFY(!m.windowIcon().isNull());
    QCOMPARE(m.Image1->pixmap().deviceIndependentSize(), QSizeF(100, 100));
    QVERIFY(!m.Image1->pixmap().toImage().allGray());  // the board came out of the resources
    QCOMPARE(m.font().family(), terkolo::chosenFamily(QStringLiteral("Verdana")));
    QCOMPARE(m.font().pixelSize(), 11);
    const QPoint screenCentre = m.screen()->availableGeometry().center();
    QVERIFY2((m.geometry().center() - screenCentre).manhattanLength() <= 2,
             "the window opens centred on the screen");
  }

  // The window is centred by its frame, title bar and borders included; the
  // frame's corner is what a window is moved by.
  void frame_is_centred_data() {
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("corner");
    const QRect screen(0, 0, 1024, 768);
    QTest::newRow("no window manager") << QMargins() << screen << QPoint(144, 212);
    QTest::newRow("title bar and borders") << QMargins(4, 26, 4, 4) << screen << QPoint(140, 197);
    QTest::newRow("title bar only") << QMargins(0, 30, 0, 0) << screen << QPoint(144, 197);
    QTest::newRow("panel at the top")
        << QMargins(1, 24, 1, 1) << QRect(0, 32, 1024, 736) << QPoint(143, 215);
    QTest::newRow("second screen")
        << QMargins(4, 26, 4, 4) << QRect(1920, 0, 1920, 1080) << QPoint(2508, 353);
    QTest::newRow("odd room") << QMargins(0, 0, 0, 0) << QRect(0, 0, 1025, 769) << QPoint(144, 212);
    // A screen smaller than the window: the title bar stays on it.
    QTest::newRow("small screen") << QMargins(4, 26, 4, 4) << QRect(0, 20, 640, 300)
                                  << QPoint(0, 20);
  }

  void frame_is_centred() {
    QFETCH(QMargins, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, corner);
    const QSize client(736, 344);
    QCOMPARE(terkolo::FrameCentring::framePosition(client, frame, available), corner);
  }

  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");  // a height of -1 is not checked; width -1 neither
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shown");  // the control's own flag
    QTest::addColumn<bool>("enabled");
    auto row = [](const char* name, const char* parent, QRect rect, const QString& text,
                  bool shown = true, bool enabled = true) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << rect
                          << text << shown << enabled;
    };
    row("Hrac", "Main", {272, 16, 169, 121}, {}, false);
    row("SeznamHodu", "Main", {272, 152, 169, 18}, {}, false);
    row("NasobekLabel", "Main", {456, 104, 105, 90}, {});
    row("List", "Main", {16, 32, 226, 286}, {});
    row("GroupBox1", "Main", {272, 24, 169, 153}, QStringLiteral("Nastavení"));
    row("GroupBox2", "Main", {272, 184, 169, 81}, QStringLiteral("Hráči  (1-6)"));
    row("Button3", "Main", {272, 272, 169, 33}, QStringLiteral("HRÁT"));
    row("Button4", "Main", {272, 312, 169, 25}, QStringLiteral("Reset"), true, false);
    row("Panel1", "Main", {16, 320, 233, 41}, {});
    row("Hod", "Main", {576, 72, 153, -1}, {}, false);
    row("Help", "Main", {456, 304, 273, 33}, {}, false);
    row("Panel2", "Main", {16, 16, 233, 17}, {});
    row("Uvod", "Main", {448, 16, 281, 321}, {});
    row("Label1", "GroupBox1", {16, 28, -1, 13}, QStringLiteral("Počet šipek :"));
    row("Label2", "GroupBox1", {16, 56, -1, 13}, QStringLiteral("Typ hry :"));
    row("Label3", "GroupBox1", {16, 124, -1, 13}, QStringLiteral("Cílové skóre :"));
    row("Edit1", "GroupBox1", {104, 24, 33, 21}, QStringLiteral("3"));
    row("UpDown1", "GroupBox1", {137, 24, 16, 21}, {});
    row("RadioButton1", "GroupBox1", {24, 72, 113, 17}, QStringLiteral("Klasická"));
    row("RadioButton2", "GroupBox1", {24, 88, 113, 17}, QStringLiteral("Automat"));
    row("Edit2", "GroupBox1", {104, 120, 33, 21}, QStringLiteral("100"));
    row("UpDown2", "GroupBox1", {137, 120, 16, 21}, {});
    row("Label4", "GroupBox2", {16, 26, -1, 13}, QStringLiteral("Signatura :"));
    row("Edit3", "GroupBox2", {86, 24, 33, 21}, {});
    row("Button1", "GroupBox2", {122, 24, 17, 21}, QStringLiteral("+"));
    row("Button2", "GroupBox2", {138, 24, 17, 21}, QStringLiteral("-"));
    row("Button5", "GroupBox2", {16, 52, 137, 20}, QStringLiteral("Losovat pořadí"));
    const QString sums[] = {"Sum1", "Sum2", "Sum3", "Sum4", "Sum5", "Sum6"};
    const int left[] = {0, 39, 76, 113, 150, 187};
    const int width[] = {38, 36, 36, 36, 36, 39};
    for (int i = 0; i < 6; ++i) {
      const QByteArray sum = "Sum" + QByteArray::number(i + 1);
      const QByteArray pos = "Pos" + QByteArray::number(i + 1);
      row(sum.constData(), "Panel1", {left[i], 0, width[i], 13}, QStringLiteral("0"), false);
      row(pos.constData(), "Panel2", {left[i], 0, width[i], 13}, {});
    }
    row("Label9", "Help", {3, 10, 54, 13}, QStringLiteral("[F2] = 2x"));
    row("Label7", "Help", {59, 10, 54, 13}, QStringLiteral("[F3] = 3x"));
    row("Label10", "Help", {115, 10, -1, -1}, QStringLiteral("[F4] = 1x"));
    row("Label11", "Help", {193, 10, -1, -1}, QStringLiteral("[F5] = oprava"));
    row("Label5", "Uvod", {64, 8, 113, 49}, QStringLiteral("Terkolo"));
    row("Label6", "Uvod", {16, 34, -1, -1}, QStringLiteral(">"));
    row("Label8", "Uvod", {27, 34, -1, -1}, QStringLiteral(">"));
    row("Label12", "Uvod", {35, 34, -1, -1}, QStringLiteral(">"));
    row("Panel3", "Uvod", {32, 53, 107, 4}, {});
    row("Image1", "Uvod", {168, 8, 105, 105}, {});
    row("Label13", "Uvod", {16, 72, 137, 13}, QStringLiteral("Autoři: tým Terkolo"));
    row("Label14", "Uvod", {16, 88, 137, 13}, TMain::webAddress());
    row("Label15", "Uvod", {24, 136, -1, -1}, {});
    row("Memo1", "Uvod", {8, 128, 273, 193}, {});
  }

  void controls() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(bool, shown);
    QFETCH(bool, enabled);
    TMain m;
    auto* w = m.findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    QCOMPARE(w->pos(), geometry.topLeft());
    if (geometry.width() >= 0) QCOMPARE(w->width(), geometry.width());
    if (geometry.height() >= 0) QCOMPARE(w->height(), geometry.height());
    QCOMPARE(!w->isHidden(), shown);
    QCOMPARE(w->isEnabled(), enabled);
    QString actual;
    if (auto* label = qobject_cast<QLabel*>(w)) actual = label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) actual = edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) actual = button->text();
    if (auto* group = qobject_cast<QGroupBox*>(w)) actual = group->title();
    QCOMPARE(actual, text);
  }

  void members_carry_their_names() {
    TMain m;
    const QList<QPair<QWidget*, QString>> members = {{m.Hrac, "Hrac"},
                                                     {m.SeznamHodu, "SeznamHodu"},
                                                     {m.NasobekLabel, "NasobekLabel"},
                                                     {m.List, "List"},
                                                     {m.Hod, "Hod"},
                                                     {m.Help, "Help"},
                                                     {m.Uvod, "Uvod"},
                                                     {m.Edit1, "Edit1"},
                                                     {m.Edit2, "Edit2"},
                                                     {m.Edit3, "Edit3"},
                                                     {m.UpDown1, "UpDown1"},
                                                     {m.UpDown2, "UpDown2"},
                                                     {m.Memo1, "Memo1"},
                                                     {m.Image1, "Image1"},
                                                     {m.Label14, "Label14"},
                                                     {m.Sum1, "Sum1"},
                                                     {m.Sum6, "Sum6"},
                                                     {m.Pos1, "Pos1"},
                                                     {m.Pos6, "Pos6"}};
    for (const auto& [widget, name] : members) QCOMPARE(widget->objectName(), name);
  }

  // Every item the game writes is the control that bears its name.
  void display_items_are_bound_by_name() {
    using terkolo::Item;
    TMain m;
    const QList<QPair<Item, QString>> items = {{Item::Hrac, "Hrac"},
                                               {Item::SeznamHodu, "SeznamHodu"},
                                               {Item::NasobekLabel, "NasobekLabel"},
                                               {Item::Hod, "Hod"},
                                               {Item::Help, "Help"},
                                               {Item::Label7, "Label7"},
                                               {Item::GroupBox1, "GroupBox1"},
                                               {Item::GroupBox2, "GroupBox2"},
                                               {Item::Uvod, "Uvod"},
                                               {Item::Button3, "Button3"},
                                               {Item::Button4, "Button4"},
                                               {Item::Edit2, "Edit2"},
                                               {Item::Edit3, "Edit3"},
                                               {Item::RadioButton1, "RadioButton1"},
                                               {Item::RadioButton2, "RadioButton2"}};
    for (const auto& [item, name] : items) {
      QVERIFY2(m.display().widget(item), qPrintable(name));
      QCOMPARE(m.display().widget(item)->objectName(), name);
    }
    for (int k = 1; k <= 6; ++k) {
      QCOMPARE(m.display().widget(terkolo::sumItem(k))->objectName(),
               QStringLiteral("Sum%1").arg(k));
      QCOMPARE(m.display().widget(terkolo::posItem(k))->objectName(),
               QStringLiteral("Pos%1").arg(k));
    }
  }

  void settings() {
    TMain m;
    QVERIFY(m.Edit1->isReadOnly());
    QCOMPARE(m.Edit3->maxLength(), 2);
    QCOMPARE(m.Hod->maxLength(), 3);
    QVERIFY(m.RadioButton1->isChecked());
    QVERIFY(!m.RadioButton2->isChecked());
    QCOMPARE(m.Hod->Border1Height(), quint8(3));
    QCOMPARE(m.Hod->Border2Height(), quint8(3));
    QCOMPARE(m.Hod->Border3Height(), quint8(1));
    QCOMPARE(m.Hod->height(), QFontMetrics(m.Hod->font()).height() + 18);
    QCOMPARE(m.UpDown1->model().minimum(), 1);
    QCOMPARE(m.UpDown1->model().maximum(), 10);
    QCOMPARE(m.UpDown1->model().position(), 3);
    QCOMPARE(m.UpDown2->model().minimum(), 10);
    QCOMPARE(m.UpDown2->model().maximum(), 990);
    QCOMPARE(m.UpDown2->model().step(), 10);
    QCOMPARE(m.UpDown2->model().position(), 100);
    QVERIFY(m.Memo1->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn);
    QVERIFY(!m.Memo1->isReadOnly());
    // The score table: only the zero-width spacer, no rows, read-only, gridded.
    QCOMPARE(m.List->columnCount(), 1);
    QCOMPARE(m.List->columnWidth(0), 0);
    QCOMPARE(m.List->rowCount(), 0);
    QVERIFY(m.List->showGrid());
    QCOMPARE(m.List->editTriggers(), QAbstractItemView::NoEditTriggers);
  }

  void fonts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    auto row = [](const char* name, const char* family, int px, bool bold = false,
                  bool italic = false) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(family) << px << bold
                          << italic;
    };
    row("Hrac", "Arial Black", 96, true);
    row("SeznamHodu", "Verdana", 16, true);
    row("NasobekLabel", "Arial Black", 64, true);
    row("Hod", "Arial Black", 96, true);
    row("Sum1", "Verdana", 11, true);
    row("Pos6", "Verdana", 11, true);
    row("Label9", "Verdana", 9);
    row("Label11", "Verdana", 9);
    row("Label5", "Comic Sans MS", 35, true, true);
    row("Label6", "Arial Black", 29, true);
    row("Label14", "Verdana", 11);
    row("Memo1", "Verdana", 9);
    row("Label1", "Verdana", 11);
    row("Button5", "Verdana", 11);
  }

  // Asked for by name; whatever stands in must be as heavy as the face named.
  void fonts() {
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    TMain m;
    auto* w = m.findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->font().family(), terkolo::chosenFamily(family));
    QCOMPARE(w->font().pixelSize(), pixels);
    const QFontInfo info(w->font());
    QCOMPARE(info.pixelSize(), pixels);
    QCOMPARE(info.italic(), italic);
    if (family == QLatin1String("Arial Black"))
      QVERIFY2(info.weight() >= QFont::ExtraBold, qPrintable(info.family()));
    else
      QCOMPARE(info.weight() >= QFont::Bold, bold);
  }

  // Every caption, hint and help line fits where it is shown.
  void nothing_is_clipped() {
    TMain m;
    for (QLabel* label : m.findChildren<QLabel*>()) {
      const QFontMetrics fm(label->font());
      if (label->text().isEmpty()) continue;
      QVERIFY2(fm.horizontalAdvance(label->text()) <= label->width(),
               qPrintable(label->objectName()));
      QVERIFY2(fm.height() <= label->height(), qPrintable(label->objectName()));
    }
    for (QPushButton* button : m.findChildren<QPushButton*>()) {
      const QFontMetrics fm(button->font());
      QVERIFY2(fm.horizontalAdvance(button->text()) + 4 <= button->width(),
               qPrintable(button->objectName()));
    }
    for (QRadioButton* radio : m.findChildren<QRadioButton*>()) {
      const int indicator = radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                            radio->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
      QVERIFY2(indicator + QFontMetrics(radio->font()).horizontalAdvance(radio->text()) <=
                   radio->width(),
               qPrintable(radio->objectName()));
    }
    for (QGroupBox* group : m.findChildren<QGroupBox*>())
      QVERIFY(QFontMetrics(group->font()).horizontalAdvance(group->title()) < group->width());
    // The signature and a two-digit value read in full, large.
    QVERIFY(QFontMetrics(m.Hrac->font()).horizontalAdvance(QStringLiteral("AB")) <=
            m.Hrac->width());
    const QMargins band = m.Hod->textMargins();
    QVERIFY(QFontMetrics(m.Hod->font()).horizontalAdvance(QStringLiteral("20")) <=
            m.Hod->width() - band.left() - band.right());
  }

  void help_text_line_for_line() {
    TMain m;
    m.show();
    const QTextDocument* doc = m.Memo1->document();
    QCOMPARE(doc->blockCount(), 39);
    QCOMPARE(doc->findBlockByNumber(0).text(),
             QStringLiteral("Aplikace slouží k automatickému počítání"));
    QCOMPARE(doc->findBlockByNumber(5).text(),
             QStringLiteral(" - klasická hra: skóre je sčítáno, hraje se "));
    QCOMPARE(doc->findBlockByNumber(6).text(),
             QStringLiteral("   dosažení nastaveného počtu bodů,  vítěz"));
    QCOMPARE(doc->findBlockByNumber(27).text(),
             QStringLiteral("(vnější kruh na terči) resp. ztrojnásobíte (vnitřní"));
    QCOMPARE(doc->findBlockByNumber(36).text(),
             QStringLiteral("Tlačítkem [Reset] zastavíte probíhající hru."));
    for (int line : {2, 4, 9, 15, 20, 37, 38})
      QVERIFY(doc->findBlockByNumber(line).text().isEmpty());
    // No line needs wrapping: each one stays one line on the screen.
    const int room = m.Memo1->viewport()->width() - 2 * int(doc->documentMargin());
    const QFontMetrics fm(m.Memo1->font());
    int widest = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
      widest = std::max(widest, fm.horizontalAdvance(block.text()));
    QVERIFY2(widest <= room, qPrintable(QStringLiteral("%1 > %2").arg(widest).arg(room)));
  }

  // Labels lie beneath the other controls of their parent; the intro panel
  // covers the multiplier label.
  void stacking() {
    TMain m;
    for (QWidget* parent : m.findChildren<QWidget*>()) {
      bool seenWindowed = false;
      for (QObject* child : parent->children()) {
        if (!child->isWidgetType()) continue;
        const bool label = qobject_cast<QLabel*>(child) != nullptr;
        QVERIFY2(!(label && seenWindowed), qPrintable(child->objectName()));
        seenWindowed = seenWindowed || !label;
      }
    }
    QWidget* top = m.childAt(m.NasobekLabel->geometry().center());
    QVERIFY(top == m.Uvod || m.Uvod->isAncestorOf(top));
  }

  void tab_order() {
    TMain m;
    m.show();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    m.List->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (int i = 0; i < 11; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << QApplication::focusWidget()->objectName();
    }
    // Reset is disabled and the throw field hidden while setting up.
    QCOMPARE(visited, QStringList({"Edit1", "RadioButton1", "Edit2", "Edit3", "Button1", "Button2",
                                   "Button5", "Button3", "Memo1", "List", "Edit1"}));
  }

  void spinner_arrows_step_their_field() {
    TMain m;
    driver::click(m.UpDown1->upArrow());
    QCOMPARE(m.Edit1->text(), QStringLiteral("4"));
    for (int i = 0; i < 8; ++i) driver::click(m.UpDown1->upArrow());
    QCOMPARE(m.Edit1->text(), QStringLiteral("10"));
    driver::click(m.UpDown2->downArrow());
    QCOMPARE(m.Edit2->text(), QStringLiteral("90"));
    // Typed text is taken when the arrows step from it.
    m.Edit2->setText(QStringLiteral("301"));
    driver::click(m.UpDown2->upArrow());
    QCOMPARE(m.Edit2->text(), QStringLiteral("311"));
    QVERIFY(m.UpDown1->upArrow()->focusPolicy() == Qt::NoFocus);
  }

  void link_label() {
    TMain m;
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QVERIFY(m.Label14->cursor().shape() == Qt::PointingHandCursor);
    QVERIFY(!m.Label14->font().underline());
    QTest::mouseMove(m.Label14, m.Label14->rect().center());
    QTRY_VERIFY(m.Label14->font().underline());
    QTest::mouseMove(m.Memo1, m.Memo1->rect().center());
    QTRY_VERIFY(!m.Label14->font().underline());
    QTest::mouseMove(m.Label14, m.Label14->rect().center());
    driver::click(m.Label14);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(catcher.opened, QList<QUrl>({QUrl(m.Label14->text())}));
    QVERIFY(m.Label14->text().startsWith(QLatin1String("https://")));
    QCOMPARE(driver::phase(m), QStringLiteral("setup"));
  }

  void key_codes_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("code");
    QTest::newRow("Return") << int(Qt::Key_Return) << 13;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 13;
    QTest::newRow("Space") << int(Qt::Key_Space) << 32;
    QTest::newRow("F2") << int(Qt::Key_F2) << 113;
    QTest::newRow("F3") << int(Qt::Key_F3) << 114;
    QTest::newRow("F4") << int(Qt::Key_F4) << 115;
    QTest::newRow("F5") << int(Qt::Key_F5) << 116;
    QTest::newRow("F1") << int(Qt::Key_F1) << 0;
    QTest::newRow("F6") << int(Qt::Key_F6) << 0;
    QTest::newRow("digit") << int(Qt::Key_7) << 0;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0;
  }

  void key_codes() {
    QFETCH(int, key);
    QFETCH(int, code);
    QCOMPARE(terkolo::virtualKeyCode(key), code);
  }

  // A wide signature is narrowed rather than cut off at the label's edges.
  void signature_is_never_cut_off_data() {
    QTest::addColumn<QString>("signature");
    QTest::newRow("narrow") << QStringLiteral("I");
    QTest::newRow("usual") << QStringLiteral("AB");
    QTest::newRow("wide") << QStringLiteral("WM");
  }

  void signature_is_never_cut_off() {
    QFETCH(QString, signature);
    TMain m;
    m.Hrac->setText(signature);
    m.Hrac->show();
    const QImage image = m.Hrac->grab().toImage();
    auto redIn = [&](int x0, int x1) {
      int count = 0;
      for (int x = x0; x <= x1; ++x)
        for (int y = 0; y < image.height(); ++y)
          if (QColor(image.pixel(x, y)).red() > 200 && QColor(image.pixel(x, y)).green() < 80)
            ++count;
      return count;
    };
    QCOMPARE(redIn(0, 0), 0);
    QCOMPARE(redIn(image.width() - 1, image.width() - 1), 0);
    QVERIFY(redIn(0, image.width() - 1) > 500);
  }

  // Opaque strips really paint their colour.
  void strips_paint_their_background() {
    TMain m;
    m.Pos1->setText(QStringLiteral("1."));
    m.display().setColor(terkolo::Item::Sum2, terkolo::colors::clRed);
    m.Sum2->show();
    const QImage image = m.Panel1->grab().toImage();
    QCOMPARE(QColor(image.pixel(m.Sum2->x() + 1, 1)), QColor(255, 0, 0));
    QCOMPARE(QColor(image.pixel(m.Sum1->x() + 1, 1)), m.palette().color(QPalette::Window));
  }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
