// SPDX-License-Identifier: GPL-3.0-or-later
// Reaching every control from the keyboard, and what a screen reader is told
// about the fields whose purpose a sighted user reads off their surroundings.

#include <QAccessible>
#include <QToolButton>

#include "own_look.h"
#include "up_down.h"
#include "window_driver.h"

namespace {

// The objectNames focus passes through, pressing key count times from start.
QStringList FocusChain(QWidget* start, Qt::Key key, Qt::KeyboardModifiers modifiers, int count) {
  start->setFocus(Qt::TabFocusReason);
  QStringList visited;
  for (int i = 0; i < count; ++i) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    visited << QApplication::focusWidget()->objectName();
  }
  return visited;
}

QString AccessibleText(QWidget* widget, QAccessible::Text which) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  return iface ? iface->text(which) : QStringLiteral("(no interface)");
}

}  // namespace

class TestKeyboardAccess : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { terkolo::useOwnLook(); }

  void tab_chains_data() {
    QTest::addColumn<QString>("phase");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("chain");
    // Of two radio buttons only the checked one is a Tab stop; the arrow
    // keys move between them. The spinner arrows never take the focus: Up
    // and Down in their field step them.
    QTest::newRow("setup, Klasická")
        << "setup" << false
        << QStringList{"Edit1",   "RadioButton1", "Edit2", "Edit3", "Button1", "Button2",
                       "Button5", "Button3",      "Memo1", "List",  "Edit1"};
    QTest::newRow("setup, Automat")
        << "automat" << false
        << QStringList{"Edit1",   "RadioButton2", "Edit2", "Edit3", "Button1", "Button2",
                       "Button5", "Button3",      "Memo1", "List",  "Edit1"};
    QTest::newRow("setup, backwards")
        << "setup" << true
        << QStringList{"Memo1", "Button3",      "Button5", "Button2", "Button1", "Edit3",
                       "Edit2", "RadioButton1", "Edit1",   "List",    "Memo1"};
    // While playing, the settings are hidden and HRÁT is disabled.
    QTest::newRow("playing") << "playing" << false
                             << QStringList{"Button4", "Hod", "List", "Button4"};
    QTest::newRow("playing, backwards")
        << "playing" << true << QStringList{"Hod", "Button4", "List", "Hod"};
  }

  void tab_chains() {
    QFETCH(QString, phase);
    QFETCH(bool, backwards);
    QFETCH(QStringList, chain);
    TMain m;
    m.show();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    if (phase == QLatin1String("automat")) driver::click(m.RadioButton2);
    if (phase == QLatin1String("playing")) {
      driver::addPlayer(m, QStringLiteral("AB"));
      driver::addPlayer(m, QStringLiteral("CD"));
      driver::click(m.Button3);
      QCOMPARE(driver::phase(m), QStringLiteral("playing"));
    }
    const QString before = driver::table(m) + QLatin1Char('|') + m.SeznamHodu->text();
    const QStringList visited =
        FocusChain(m.List, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                   backwards ? Qt::ShiftModifier : Qt::NoModifier, chain.size());
    QCOMPARE(visited, chain);
    // Passing through the throw field with Tab enters no dart.
    QCOMPARE(driver::table(m) + QLatin1Char('|') + m.SeznamHodu->text(), before);
  }

  // The mode is chosen without a mouse: Tab to the checked button, then an arrow.
  void mode_by_keyboard() {
    TMain m;
    m.show();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    m.Edit1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(m.Edit1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m.RadioButton1);
    QTest::keyClick(m.RadioButton1, Qt::Key_Down);
    QVERIFY(m.RadioButton2->isChecked());
    QCOMPARE(m.Edit2->text(), QStringLiteral("200"));
    // Back into the group from either side lands on the checked button.
    for (QWidget* from : {static_cast<QWidget*>(m.Edit1), static_cast<QWidget*>(m.Edit2)}) {
      from->setFocus(Qt::TabFocusReason);
      QTest::keyClick(from, from == m.Edit1 ? Qt::Key_Tab : Qt::Key_Backtab,
                      from == m.Edit1 ? Qt::NoModifier : Qt::ShiftModifier);
      QCOMPARE(QApplication::focusWidget(), m.RadioButton2);
    }
  }

  void accessible_names_data() {
    QTest::addColumn<QString>("widget");  // objectName; "UpDown1+" is its up arrow
    QTest::addColumn<QString>("name");
    QTest::newRow("Hod") << "Hod" << QStringLiteral("Hodnota hodu");
    QTest::newRow("List") << "List" << QStringLiteral("Tabulka skóre");
    QTest::newRow("Edit1") << "Edit1" << QStringLiteral("Počet šipek");
    QTest::newRow("Edit2") << "Edit2" << QStringLiteral("Cílové skóre");
    QTest::newRow("Edit3") << "Edit3" << QStringLiteral("Signatura hráče");
    QTest::newRow("UpDown1") << "UpDown1" << QStringLiteral("Počet šipek – šipky nahoru a dolů");
    QTest::newRow("UpDown2") << "UpDown2" << QStringLiteral("Cílové skóre – šipky nahoru a dolů");
    QTest::newRow("UpDown1 up") << "UpDown1+" << QStringLiteral("Zvýšit počet šipek");
    QTest::newRow("UpDown1 down") << "UpDown1-" << QStringLiteral("Snížit počet šipek");
    QTest::newRow("UpDown2 up") << "UpDown2+" << QStringLiteral("Zvýšit cílové skóre");
    QTest::newRow("UpDown2 down") << "UpDown2-" << QStringLiteral("Snížit cílové skóre");
    QTest::newRow("Button1") << "Button1" << QStringLiteral("Přidat hráče");
    QTest::newRow("Button2") << "Button2" << QStringLiteral("Odebrat hráče");
    // The intro picture says what it shows, rather than being an unnamed graphic.
    QTest::newRow("Image1") << "Image1" << QStringLiteral("Terč se třemi zabodnutými šipkami");
    // Controls with their own words keep them.
    QTest::newRow("Button3") << "Button3" << QStringLiteral("HRÁT");
    QTest::newRow("RadioButton2") << "RadioButton2" << QStringLiteral("Automat");
  }

  void accessible_names() {
    QFETCH(QString, widget);
    QFETCH(QString, name);
    TMain m;
    QWidget* target = nullptr;
    if (widget.endsWith(QLatin1Char('+')) || widget.endsWith(QLatin1Char('-'))) {
      auto* spinner = m.findChild<terkolo::UpDown*>(widget.chopped(1));
      QVERIFY(spinner);
      target = widget.endsWith(QLatin1Char('+')) ? spinner->upArrow() : spinner->downArrow();
    } else {
      target = m.findChild<QWidget*>(widget);
    }
    QVERIFY(target);
    QCOMPARE(AccessibleText(target, QAccessible::Name), name);
  }

  // The picture is announced as a picture, not as a text.
  void intro_picture_is_a_graphic() {
    TMain m;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(m.Image1);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Graphic);
  }

  void throw_field_describes_its_keys() {
    TMain m;
    const QString description = AccessibleText(m.Hod, QAccessible::Description);
    for (const char* key : {"Enter", "F2", "F3", "F4", "F5"})
      QVERIFY2(description.contains(QLatin1String(key)), qPrintable(description));
  }

  // Names are for the screen reader only: what is shown stays as it was.
  void visible_texts_unchanged() {
    TMain m;
    QCOMPARE(m.Button1->text(), QStringLiteral("+"));
    QCOMPARE(m.Button2->text(), QStringLiteral("-"));
    QCOMPARE(m.Edit1->text(), QStringLiteral("3"));
    QCOMPARE(m.Edit2->text(), QStringLiteral("100"));
    QVERIFY(m.Edit3->text().isEmpty());
    QVERIFY(m.Hod->text().isEmpty());
    QVERIFY(m.UpDown1->upArrow()->text().isEmpty());
  }
};

QTEST_MAIN(TestKeyboardAccess)
#include "test_keyboard_access.moc"
