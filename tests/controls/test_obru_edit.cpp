// SPDX-License-Identifier: GPL-3.0-or-later
// The framed entry field, checked by its pixels on the offscreen platform.
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>

#include "Obru_Edit.h"

namespace {

// Colours as letters, so a row of pixels reads as a short string.
QColor ColorOf(char letter) {
  switch (letter) {
    case 'K':
      return Qt::black;
    case 'W':
      return Qt::white;
    case 'R':
      return Qt::red;
    case 'G':
      return Qt::green;
    case 'B':
      return Qt::blue;
    case 'Y':
      return Qt::yellow;
  }
  return {};
}

char LetterOf(QRgb rgb) {
  for (char letter : QByteArray("KWRGBY"))
    if (ColorOf(letter).rgb() == (rgb | 0xff000000u)) return letter;
  return '?';
}

// colours: letters for ColorEdit, Border1Color, Border2Color, Border3Color.
void SetColors(TObru_Edit& field, const QByteArray& colours) {
  field.SetColorEdit(ColorOf(colours[0]));
  field.SetBorder1Color(ColorOf(colours[1]));
  field.SetBorder2Color(ColorOf(colours[2]));
  field.SetBorder3Color(ColorOf(colours[3]));
}

void SetHeights(TObru_Edit& field, int h1, int h2, int h3) {
  QVERIFY(field.setProperty("Border1Height", h1));
  QVERIFY(field.setProperty("Border2Height", h2));
  QVERIFY(field.setProperty("Border3Height", h3));
}

// count pixels inward from the middle of each side and from each corner,
// as "L:...|R:...|T:...|B:...|TL:...|TR:...|BL:...|BR:...".
QString ReadInward(const QImage& image, int count) {
  const int w = image.width(), h = image.height();
  struct Ray {
    const char* name;
    QPoint start, step;
  };
  const Ray rays[] = {
      {"L", {0, h / 2}, {1, 0}},      {"R", {w - 1, h / 2}, {-1, 0}},   {"T", {w / 2, 0}, {0, 1}},
      {"B", {w / 2, h - 1}, {0, -1}}, {"TL", {0, 0}, {1, 1}},           {"TR", {w - 1, 0}, {-1, 1}},
      {"BL", {0, h - 1}, {1, -1}},    {"BR", {w - 1, h - 1}, {-1, -1}},
  };
  QStringList parts;
  for (const Ray& ray : rays) {
    QString letters;
    for (int i = 0; i < count; ++i) letters += LetterOf(image.pixel(ray.start + ray.step * i));
    parts << QString("%1:%2").arg(ray.name, letters);
  }
  return parts.join('|');
}

// The same letters along every ray.
QString Everywhere(const QString& letters) {
  QStringList parts;
  for (const char* name : {"L", "R", "T", "B", "TL", "TR", "BL", "BR"})
    parts << QString("%1:%2").arg(name, letters);
  return parts.join('|');
}

QImage Grab(QWidget& widget) { return widget.grab().toImage(); }

// A heavy face standing in for "Arial Black", as the window sets it up.
QFont HeavyFont(int pixelSize) {
  QFont::insertSubstitution("Arial Black", "Lato");
  QFont font("Arial Black");
  font.setWeight(QFont::Black);
  font.setPixelSize(pixelSize);
  return font;
}

// A field in a shown, active window, with a second field to take the focus away.
struct FocusWindow {
  QWidget window;
  TObru_Edit* field = new TObru_Edit(&window);
  QLineEdit* other = new QLineEdit(&window);

  FocusWindow() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    layout->addWidget(other);
    // No blinking caret in the pixels read.
    field->setReadOnly(true);
  }
  bool Show() {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
  }
};

}  // namespace

class TestObruEdit : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();

  void defaults();
  void properties_data();
  void properties();

  void frames_data();
  void frames();
  void focus_data();
  void focus();
  void disabledIsNotGreyed();
  void paletteCannotRecolour();

  void heightFollowsBorders_data();
  void heightFollowsBorders();
  void heightFollowsFont();
  void bigTextFitsTextArea();

  void keyDown_data();
  void keyDown();
};

void TestObruEdit::initTestCase() {
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  QApplication::setPalette(QApplication::style()->standardPalette());
  QFont font("DejaVu Sans");
  font.setPixelSize(13);
  QApplication::setFont(font);
}

void TestObruEdit::defaults() {
  TObru_Edit field;
  QCOMPARE(field.width(), 121);
  QVERIFY(!field.hasFrame());
  // Border1Height 1 alone: cell height + 2 * 1 + 4.
  QCOMPARE(field.height(), field.fontMetrics().height() + 6);
  QCOMPARE(field.textMargins(), QMargins(3, 3, 3, 3));
}

void TestObruEdit::properties_data() {
  QTest::addColumn<QByteArray>("name");
  QTest::addColumn<QVariant>("initial");
  QTest::addColumn<QVariant>("changed");

  QTest::newRow("ColorEdit") << QByteArray("ColorEdit") << QVariant(QColor(Qt::white))
                             << QVariant(QColor(Qt::red));
  QTest::newRow("ColorFocused") << QByteArray("ColorFocused") << QVariant(QColor(Qt::white))
                                << QVariant(QColor(Qt::yellow));
  QTest::newRow("Border1Color") << QByteArray("Border1Color") << QVariant(QColor(Qt::black))
                                << QVariant(QColor(Qt::green));
  QTest::newRow("Border2Color") << QByteArray("Border2Color") << QVariant(QColor(Qt::white))
                                << QVariant(QColor(Qt::blue));
  QTest::newRow("Border3Color") << QByteArray("Border3Color") << QVariant(QColor(Qt::black))
                                << QVariant(QColor(10, 20, 30));
  QTest::newRow("Border1Height") << QByteArray("Border1Height") << QVariant(1) << QVariant(4);
  QTest::newRow("Border2Height") << QByteArray("Border2Height") << QVariant(0) << QVariant(255);
  QTest::newRow("Border3Height") << QByteArray("Border3Height") << QVariant(0) << QVariant(2);
}

void TestObruEdit::properties() {
  QFETCH(QByteArray, name);
  QFETCH(QVariant, initial);
  QFETCH(QVariant, changed);

  TObru_Edit field;
  const QMetaProperty meta =
      field.metaObject()->property(field.metaObject()->indexOfProperty(name));
  QVERIFY(meta.isValid());
  QVERIFY(meta.isWritable());
  QVERIFY(meta.isDesignable());

  QVariant value = field.property(name);
  QVERIFY(value.convert(initial.metaType()));
  QCOMPARE(value, initial);

  QVERIFY(field.setProperty(name, changed));
  value = field.property(name);
  QVERIFY(value.convert(changed.metaType()));
  QCOMPARE(value, changed);
}

void TestObruEdit::frames_data() {
  QTest::addColumn<int>("h1");
  QTest::addColumn<int>("h2");
  QTest::addColumn<int>("h3");
  QTest::addColumn<QByteArray>("colours");  // ColorEdit, Border1, Border2, Border3
  QTest::addColumn<QString>("inward");      // from the outer pixel to the first text pixel

  QTest::newRow("throw field 3,3,1") << 3 << 3 << 1 << QByteArray("WKWK") << "KWWWKKKWWW";
  QTest::newRow("defaults 1,0,0") << 1 << 0 << 0 << QByteArray("WKWK") << "KWWW";
  QTest::newRow("outermost first") << 1 << 2 << 3 << QByteArray("YRGB") << "BBBGGRYYY";
  QTest::newRow("middle frame only") << 0 << 2 << 0 << QByteArray("YRGB") << "GGYYY";
  QTest::newRow("no frames, no edge") << 0 << 0 << 0 << QByteArray("YRGB") << "YYY";
}

void TestObruEdit::frames() {
  QFETCH(int, h1);
  QFETCH(int, h2);
  QFETCH(int, h3);
  QFETCH(QByteArray, colours);
  QFETCH(QString, inward);

  TObru_Edit field;
  SetHeights(field, h1, h2, h3);
  SetColors(field, colours);
  field.resize(153, field.height());
  QCOMPARE(ReadInward(Grab(field), int(inward.size())), Everywhere(inward));
}

void TestObruEdit::focus_data() {
  QTest::addColumn<int>("h1");
  QTest::addColumn<int>("h2");
  QTest::addColumn<int>("h3");
  QTest::addColumn<QString>("idle");
  QTest::addColumn<QString>("focused");  // the edge keeps ColorEdit (W), the text area turns Y

  QTest::newRow("defaults 1,0,0") << 1 << 0 << 0 << "KWWW"
                                  << "KWWY";
  QTest::newRow("throw field 3,3,1") << 3 << 3 << 1 << "KWWWKKKWWW"
                                     << "KWWWKKKWWY";
  // No band: the edge is drawn over the outermost two pixels, and only in focus.
  QTest::newRow("no frames") << 0 << 0 << 0 << "WWW"
                             << "WWY";
}

void TestObruEdit::focus() {
  QFETCH(int, h1);
  QFETCH(int, h2);
  QFETCH(int, h3);
  QFETCH(QString, idle);
  QFETCH(QString, focused);

  FocusWindow w;
  SetHeights(*w.field, h1, h2, h3);
  w.field->SetColorFocused(Qt::yellow);
  QVERIFY(w.Show());
  w.other->setFocus();
  QVERIFY(w.other->hasFocus());
  const int count = int(idle.size());
  QCOMPARE(ReadInward(Grab(*w.field), count), Everywhere(idle));

  w.field->setFocus();
  QVERIFY(w.field->hasFocus());
  QCOMPARE(ReadInward(Grab(*w.field), count), Everywhere(focused));

  w.other->setFocus();
  QVERIFY(!w.field->hasFocus());
  QCOMPARE(ReadInward(Grab(*w.field), count), Everywhere(idle));
}

void TestObruEdit::disabledIsNotGreyed() {
  TObru_Edit field;
  SetHeights(field, 1, 3, 3);
  SetColors(field, "YRGB");
  field.setText("42");
  const QImage enabled = Grab(field);
  QCOMPARE(LetterOf(enabled.pixel(field.width() - 8, field.height() / 2)), 'Y');

  field.setEnabled(false);
  // Background, frames and text all exactly as before.
  QCOMPARE(Grab(field), enabled);
}

void TestObruEdit::paletteCannotRecolour() {
  TObru_Edit field;
  SetColors(field, "YRGB");
  QPalette red = field.palette();
  red.setColor(QPalette::Base, Qt::red);
  field.setPalette(red);
  QCOMPARE(ReadInward(Grab(field), 4), Everywhere("RYYY"));
}

void TestObruEdit::heightFollowsBorders_data() {
  QTest::addColumn<int>("h1");
  QTest::addColumn<int>("h2");
  QTest::addColumn<int>("h3");
  QTest::addColumn<int>("extra");  // height over the font's cell height

  QTest::newRow("no frames") << 0 << 0 << 0 << 0;
  QTest::newRow("defaults") << 1 << 0 << 0 << 6;
  QTest::newRow("throw field") << 3 << 3 << 1 << 18;
  QTest::newRow("throw field, middle frame dropped") << 3 << 0 << 1 << 12;
  QTest::newRow("only the outer frame") << 0 << 0 << 5 << 14;
}

void TestObruEdit::heightFollowsBorders() {
  QFETCH(int, h1);
  QFETCH(int, h2);
  QFETCH(int, h3);
  QFETCH(int, extra);

  QWidget parent;
  parent.resize(300, 300);
  TObru_Edit field(&parent);
  SetHeights(field, 3, 3, 1);
  SetHeights(field, h1, h2, h3);
  const int cell = field.fontMetrics().height();
  QCOMPARE(field.height(), cell + extra);
  const int band = h1 + h2 + h3 > 0 ? h1 + h2 + h3 + 2 : 0;
  QCOMPARE(field.textMargins(), QMargins(band, band, band, band));

  // Placing the field cannot squeeze the text.
  field.setGeometry(576, 72, 153, 19);
  QCOMPARE(field.height(), cell + extra);
  QCOMPARE(field.width(), 153);
}

void TestObruEdit::heightFollowsFont() {
  QWidget parent;
  TObru_Edit field(&parent);
  SetHeights(field, 3, 3, 1);

  field.setFont(HeavyFont(96));
  const int big = QFontMetrics(HeavyFont(96)).height();
  QCOMPARE(field.height(), big + 18);

  // A font inherited from the parent counts as well.
  field.setFont(QFont());
  parent.setFont(HeavyFont(40));
  QCOMPARE(field.height(), QFontMetrics(HeavyFont(40)).height() + 18);
}

// At the window's size the digits stay whole, inside the text area, centred in it.
void TestObruEdit::bigTextFitsTextArea() {
  TObru_Edit field;
  SetHeights(field, 3, 3, 1);
  field.setFont(HeavyFont(96));
  field.resize(153, field.height());
  field.setText("100");
  const QImage image = Grab(field);

  const int band = 9;
  const QRect textArea = field.rect().adjusted(band, band, -band, -band);
  int top = image.height(), bottom = -1;
  for (int y = textArea.top(); y <= textArea.bottom(); ++y)
    for (int x = textArea.left(); x <= textArea.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        top = qMin(top, y);
        bottom = qMax(bottom, y);
      }
  QVERIFY2(bottom >= 0, "no ink in the text area");
  // Clear rows above and below the ink: nothing is cut at the clip edge.
  QVERIFY(top > textArea.top());
  QVERIFY(bottom < textArea.bottom());
  // The ink matches the font's own digit box, so no part of it was clipped.
  const QFontMetrics fm(field.font());
  const QRect digits = fm.tightBoundingRect("100");
  QVERIFY2(
      qAbs((bottom - top + 1) - digits.height()) <= 1,
      qPrintable(QString("ink %1 px, font says %2").arg(bottom - top + 1).arg(digits.height())));
  // The cell fills the text area: baseline at ascent below its top.
  QVERIFY(qAbs(bottom + 1 - (textArea.top() + fm.ascent())) <= 1);
}

void TestObruEdit::keyDown_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("actions");  // what the receiver does to the field
  QTest::addColumn<QString>("log");      // signals in order, with the text seen
  QTest::addColumn<QString>("after");

  QTest::newRow("digit") << int(Qt::Key_5) << "12"
                         << ""
                         << "keyDown 12"
                         << "125";
  QTest::newRow("function key") << int(Qt::Key_F2) << "7"
                                << ""
                                << "keyDown 7"
                                << "7";
  QTest::newRow("space after emptying") << int(Qt::Key_Space) << "7"
                                        << "clear"
                                        << "keyDown 7"
                                        << " ";
  QTest::newRow("enter still confirms") << int(Qt::Key_Return) << "7"
                                        << "clear"
                                        << "keyDown 7, returnPressed"
                                        << "";
  QTest::newRow("disabled and enabled again") << int(Qt::Key_Space) << "7"
                                              << "clear disable enable focus"
                                              << "keyDown 7"
                                              << " ";
  QTest::newRow("left disabled takes no input") << int(Qt::Key_Space) << "7"
                                                << "clear disable"
                                                << "keyDown 7"
                                                << "";
  QTest::newRow("hidden") << int(Qt::Key_3) << "2"
                          << "hide"
                          << "keyDown 2"
                          << "23";
}

void TestObruEdit::keyDown() {
  QFETCH(int, key);
  QFETCH(QString, before);
  QFETCH(QString, actions);
  QFETCH(QString, log);
  QFETCH(QString, after);

  FocusWindow w;
  w.field->setReadOnly(false);
  QVERIFY(w.Show());
  w.field->setFocus();
  w.field->setText(before);

  QStringList seen;
  connect(w.field, &TObru_CustomEdit::keyDown, w.field, [&](QKeyEvent* event) {
    QCOMPARE(event->key(), key);
    seen << "keyDown " + w.field->text();
    for (const QString& action : actions.split(' ', Qt::SkipEmptyParts)) {
      if (action == "clear") w.field->clear();
      if (action == "disable") w.field->setEnabled(false);
      if (action == "enable") w.field->setEnabled(true);
      if (action == "focus") w.field->setFocus();
      if (action == "hide") w.field->hide();
    }
  });
  connect(w.field, &QLineEdit::returnPressed, w.field, [&] { seen << "returnPressed"; });

  QTest::keyClick(w.field, Qt::Key(key));
  QCOMPARE(seen.join(", "), log);
  QCOMPARE(w.field->text(), after);
}

QTEST_MAIN(TestObruEdit)
#include "test_obru_edit.moc"
