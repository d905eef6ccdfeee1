// SPDX-License-Identifier: GPL-3.0-or-later
// Whole games played through the window with mouse and keyboard, as the
// scorer plays them.

#include <QRadioButton>
#include <QToolButton>

#include "game.h"
#include "own_look.h"
#include "up_down.h"
#include "window_driver.h"

using namespace driver;

// Each test drives a real TMain through its widgets and reads the result back from labels, table
// and roster. The window is opened anew for every test and every data row, so each starts in setup
// with an empty roster.
class TestGames : public QObject {
  Q_OBJECT

  std::unique_ptr<TMain> m;

  void addPlayers(const QStringList& names) {
    for (const QString& name : names) addPlayer(*m, name);
  }

 private slots:
  // Runs once, before the first init(), so each window is opened with the look already in place.
  void initTestCase() { terkolo::useOwnLook(); }
  // A failed QVERIFY here makes Qt Test skip the test function, so no test runs against a window
  // that did not open.
  void init() { QVERIFY(openWindow(m)); }
  // Runs after a failed test as well, so a game broken off halfway does not reach the next one.
  void cleanup() { m.reset(); }

  void roster_is_built_and_trimmed() {
    addPlayers({"AB", "CD", "AB", "x"});
    QCOMPARE(roster(*m), QStringList({"AB", "CD", "AB", "x"}));
    QVERIFY(m->Edit3->text().isEmpty());
    // Focus has to return to the field after each addition, so that signatures can be typed one
    // after another.
    QCOMPARE(QApplication::focusWidget(), m->Edit3);
    for (int c = 1; c <= 4; ++c) QCOMPARE(m->List->columnWidth(c), 37);
    QCOMPARE(m->List->columnWidth(0), 0);

    removePlayer(*m, "ab");  // signatures are matched exactly
    QCOMPARE(roster(*m), QStringList({"AB", "CD", "AB", "x"}));
    // A removal that finds nobody leaves the text in place, while a successful one empties the
    // field, as checked below.
    QCOMPARE(m->Edit3->text(), QStringLiteral("ab"));
    removePlayer(*m, "AB");  // the earlier of two
    QCOMPARE(roster(*m), QStringList({"CD", "AB", "x"}));
    QVERIFY(m->Edit3->text().isEmpty());

    // From the keyboard alone: Tab to "+", Enter presses it.
    QTest::keyClicks(m->Edit3, QStringLiteral("E"));
    QTest::keyClick(m->Edit3, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m->Button1);
    QTest::keyClick(m->Button1, Qt::Key_Return);
    QCOMPARE(roster(*m), QStringList({"CD", "AB", "x", "E"}));

    addPlayers({"F", "G"});
    QCOMPARE(roster(*m).size(), 6);
    addPlayer(*m, "H");  // a seventh is refused and its text stays
    QCOMPARE(roster(*m), QStringList({"CD", "AB", "x", "E", "F", "G"}));
    QCOMPARE(m->Edit3->text(), QStringLiteral("H"));

    // Each column stands under its place label and over its total.
    const int frame = m->List->frameWidth();
    for (int k = 1; k <= 6; ++k) {
      // columnViewportPosition() counts from the viewport, so the frame and the list's own x are
      // added. The centre uses whole pixels, 37 / 2 = 18: column 1 has it at 18 and column 2 at 37
      // + 18 = 55.
      const int columnCentre = m->List->x() + frame + m->List->columnViewportPosition(k) + 37 / 2;
      // A label's geometry is relative to its panel. Adding the panel's position makes it
      // comparable with the list's coordinates.
      const QRect strip = m->sum(k)->geometry().translated(m->Panel1->pos());
      QVERIFY2(strip.left() <= columnCentre && columnCentre <= strip.right(),
               qPrintable(QString::number(k)));
      QCOMPARE(m->pos(k)->geometry().translated(m->Panel2->pos()).left(), strip.left());
    }
    // The six columns fill the list exactly, 222 pixels plus the frame on both sides. Column 0
    // adds nothing because its width is zero, so widening any column would break this sum.
    QCOMPARE(frame * 2 + 6 * 37, m->List->width());
  }

  void order_draw() {
    addPlayers({"A", "B", "C", "D", "E", "F"});
    QSet<QString> orders;
    for (int i = 0; i < 40; ++i) {
      click(m->Button5);
      QStringList drawn = roster(*m);
      // The order has to be stored before the sort below, which destroys it. The sorted copy then
      // shows that the draw neither loses nor doubles a player.
      orders << drawn.join(QLatin1Char(' '));
      drawn.sort();
      QCOMPARE(drawn, QStringList({"A", "B", "C", "D", "E", "F"}));
      QCOMPARE(m->List->columnWidth(0), 0);
    }
    // One draw may well repeat the order before it, so only the whole run is judged. With 720
    // possible orders, 40 equal results from an even draw are practically impossible.
    QVERIFY2(orders.size() > 1, "the draw changes the order");
  }

  void start_is_refused_with_fewer_than_two_players_data() {
    QTest::addColumn<QStringList>("players");
    QTest::newRow("nobody") << QStringList();
    QTest::newRow("one") << QStringList({"AB"});
  }

  void start_is_refused_with_fewer_than_two_players() {
    QFETCH(QStringList, players);
    addPlayers(players);
    SeenBox seen;
    // The watcher has to be set before the click, because the click is what raises the modal box.
    const auto watch = dismissNextBox(&seen);
    click(m->Button3);
    QVERIFY(watch->acted());
    QCOMPARE(seen.title, QStringLiteral("Chyba"));
    QCOMPARE(seen.text, QStringLiteral("Nejprve nadefinujte alespoň 2 hráče"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, 1);
    // The box has no parent widget but is still tied to the main window through the transient
    // parent, so both links are checked separately.
    QVERIFY(!seen.hadParent);
    QCOMPARE(seen.transientParent, m->windowHandle());
    QVERIFY(seen.modal);
    // A refused start must change nothing: still setup, the same roster, and no table row begun.
    QCOMPARE(phase(*m), QStringLiteral("setup"));
    QCOMPARE(roster(*m), players);
    QCOMPARE(m->List->rowCount(), 0);
  }

  // Target 30 (arrows), three players, three darts.
  void classic_game() {
    addPlayers({"A", "B", "C"});
    // The proposed target is 100 and an arrow moves it by 10, so seven clicks give 100 - 70 = 30.
    for (int i = 0; i < 7; ++i) click(m->UpDown2->downArrow());
    QCOMPARE(m->Edit2->text(), QStringLiteral("30"));
    click(m->Button3);
    QCOMPARE(phase(*m), QStringLiteral("playing"));
    QVERIFY(m->Label7->isHidden());  // no treble in this mode
    QVERIFY(!m->Label9->isHidden() && !m->Label10->isHidden() && !m->Label11->isHidden());
    // Each total is followed by a state letter: here R goes with the player on turn and S with the
    // others. B appears later for a player who has reached the target.
    QCOMPARE(totals(*m), QStringLiteral("0R 0S 0S"));
    QCOMPARE(m->Hrac->text(), QStringLiteral("A"));
    QCOMPARE(m->Hrac->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    for (int k = 4; k <= 6; ++k) QVERIFY(m->sum(k)->isHidden());

    QCOMPARE(play(*m, "10 11 F2"), QString());  // 11 is too much; F2 means nothing here
    QCOMPARE(m->SeznamHodu->text(), QStringLiteral("10, "));
    QVERIFY(m->NasobekLabel->isHidden() || m->NasobekLabel->text().isEmpty());
    // The refused 11 used up no dart, so these two complete A's turn: 10 + 10 + 5 = 25.
    QCOMPARE(play(*m, "10 5"), QString());
    QCOMPARE(totals(*m), QStringLiteral("25S 0R 0S"));
    QCOMPARE(m->Hrac->text(), QStringLiteral("B"));
    QCOMPARE(m->SeznamHodu->text(), QString());
    QCOMPARE(play(*m, "10 10 10_"), QString());  // Space confirms too
    QCOMPARE(play(*m, "7 0 0"), QString());
    // B reached the target: first place and the winner, but the game goes on.
    QCOMPARE(table(*m), QStringLiteral("25,30,7/"));
    QCOMPARE(totals(*m), QStringLiteral("25R 30B 7S"));
    QCOMPARE(places(*m), QStringLiteral("- 1. -"));
    QCOMPARE(phase(*m), QStringLiteral("playing"));

    // A reaches 25 + 5 = 30 and takes second place, but the round is still played out: C has a
    // turn before the game ends.
    QCOMPARE(play(*m, "5 0 0"), QString());
    QCOMPARE(m->Hrac->text(), QStringLiteral("C"));  // B is skipped
    // B's skipped turn stays an empty cell, which keeps C's later 3 in the third column.
    QCOMPARE(table(*m), QStringLiteral("25,30,7/5,"));
    QCOMPARE(play(*m, "1 1 1"), QString());
    QCOMPARE(table(*m), QStringLiteral("25,30,7/5,,3/"));
    QCOMPARE(totals(*m), QStringLiteral("30B 30B 10R"));
    QCOMPARE(places(*m), QStringLiteral("2. 1. -"));
    QCOMPARE(phase(*m), QStringLiteral("over"));
    // At the end the label names the winner, not C, who threw last.
    QCOMPARE(m->Hrac->text(), QStringLiteral("B"));
    QCOMPARE(m->Hrac->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(m->game().Winner, std::string("B"));
    QVERIFY(!m->Button3->isEnabled());
    QVERIFY(m->Button4->isEnabled());
  }

  // Automat: target typed as 60, two players, three darts.
  void automat_game() {
    addPlayers({"A", "B"});
    click(m->RadioButton2);
    QCOMPARE(m->Edit2->text(), QStringLiteral("200"));
    click(m->Edit2);
    m->Edit2->selectAll();
    QTest::keyClicks(m->Edit2, QStringLiteral("60"));
    click(m->Button3);
    QCOMPARE(phase(*m), QStringLiteral("playing"));
    QVERIFY(!m->Label7->isHidden());
    QCOMPARE(totals(*m), QStringLiteral("60R 60S"));

    QCOMPARE(play(*m, "F3"), QString());
    QVERIFY(!m->NasobekLabel->isHidden());
    QCOMPARE(m->NasobekLabel->text(), QStringLiteral("3x"));
    // The multiplier holds for one dart: 3 x 10 = 30 is scored and the label disappears.
    QCOMPARE(play(*m, "10"), QString());
    QVERIFY(m->NasobekLabel->isHidden());
    QCOMPARE(play(*m, "101 5 F2 F4 F2 2"), QString());  // 101 too much; F4 undoes F2
    // 30 + 5 + 2 x 2 = 39, and this mode counts down: 60 - 39 = 21.
    QCOMPARE(table(*m), QStringLiteral("39"));
    QCOMPARE(totals(*m), QStringLiteral("21S 60R"));

    // A slip corrected with F5, then an overshoot voids the turn.
    QCOMPARE(play(*m, "20 F5"), QString());
    QCOMPARE(m->SeznamHodu->text(), QString());
    QCOMPARE(play(*m, "20 20"), QString());
    QCOMPARE(m->SeznamHodu->text(), QStringLiteral("20, 20, "));
    // 20 + 20 + 3 x 20 = 100 is more than the 60 left, so the whole turn scores 0 and B keeps 60,
    // including the two darts that would have fitted.
    QCOMPARE(play(*m, "F3 20"), QString());
    QCOMPARE(table(*m), QStringLiteral("39,0/"));
    QCOMPARE(totals(*m), QStringLiteral("21R 60S"));

    // A multiplier survives a rejected value; checkout on the second dart.
    QCOMPARE(play(*m, "1 F2 abc"), QString());
    QCOMPARE(m->NasobekLabel->text(), QStringLiteral("2x"));
    QVERIFY(!m->NasobekLabel->isHidden());
    // A had 21 left: 1 + 2 x 10 brings it to exactly 0. With two players nobody is left to play
    // against, so the game ends without B's turn in this round.
    QCOMPARE(play(*m, "10"), QString());
    QCOMPARE(table(*m), QStringLiteral("39,0/21/"));  // B throws no more
    QCOMPARE(totals(*m), QStringLiteral("0B 60S"));
    QCOMPARE(places(*m), QStringLiteral("1. -"));
    QCOMPARE(phase(*m), QStringLiteral("over"));
    QCOMPARE(m->Hrac->text(), QStringLiteral("A"));
    QCOMPARE(m->Hrac->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  }

  void reset_and_play_again() {
    addPlayers({"A", "B"});
    click(m->Button3);
    // The first three darts finish A's turn, so the 3 belongs to B and the reset comes in the
    // middle of a turn.
    QCOMPARE(play(*m, "10 10 10 3"), QString());
    click(m->Button4);  // in the middle of a game
    QCOMPARE(phase(*m), QStringLiteral("setup"));
    QCOMPARE(m->List->rowCount(), 0);
    QCOMPARE(roster(*m), QStringList({"A", "B"}));
    QCOMPARE(places(*m), QStringLiteral("- -"));
    QVERIFY(m->Label7->isHidden());
    for (int k = 1; k <= 6; ++k) QVERIFY(m->sum(k)->isHidden());

    click(m->RadioButton2);
    click(m->Button3);
    QCOMPARE(totals(*m), QStringLiteral("200R 200S"));
    QCOMPARE(table(*m), QString());
    QCOMPARE(m->Hrac->text(), QStringLiteral("A"));
    // A scores 2 x 50 + 0 + 3 x 20 = 160, B 30, then A's 2 x 20 takes the remaining 40 to zero.
    QCOMPARE(play(*m, "F2 50 0 F3 20 10 10 10 F2 20"), QString());  // A checks out 40
    QCOMPARE(phase(*m), QStringLiteral("over"));
    QCOMPARE(table(*m), QStringLiteral("160,30/40/"));
    QCOMPARE(places(*m), QStringLiteral("1. -"));

    click(m->Button4);  // after a finished game
    QCOMPARE(phase(*m), QStringLiteral("setup"));
    // Neither mode nor target is chosen again, so the 200s below show that both outlast a reset.
    click(m->Button3);
    QCOMPARE(totals(*m), QStringLiteral("200R 200S"));
    QCOMPARE(places(*m), QStringLiteral("- -"));
  }

  void space_leaves_a_blank() {
    addPlayers({"A", "B"});
    click(m->Button3);
    QCOMPARE(play(*m, "7_"), QString());
    // The space confirms the 7 but also lands in the emptied field. It takes one of three places,
    // so only 12 of the 123 typed next fits.
    QCOMPARE(m->Hod->text(), QStringLiteral(" "));
    QTest::keyClicks(m->Hod, QStringLiteral("123"));
    QCOMPARE(m->Hod->text(), QStringLiteral(" 12"));
  }

  // Function keys act only in the throw field.
  void function_keys_need_the_throw_field() {
    addPlayers({"A", "B"});
    click(m->RadioButton2);
    click(m->Button3);
    // The game is running and has a multiplier in this mode, so only the focus can be why F2 does
    // nothing.
    m->Button4->setFocus(Qt::TabFocusReason);
    QTest::keyClick(m->Button4, Qt::Key_F2);
    QVERIFY(m->NasobekLabel->isHidden());
    QCOMPARE(m->game().Multiplier, 1);
    QCOMPARE(phase(*m), QStringLiteral("playing"));
  }

  void proposed_target_data() {
    QTest::addColumn<QString>("touch");
    QTest::addColumn<QString>("afterSwitch");
    QTest::newRow("untouched") << "none"
                               << "100";
    // Merely entering the field counts as touching the target: nothing is typed, yet 200 survives
    // the switch instead of giving way to 100.
    QTest::newRow("click into the field") << "click"
                                          << "200";
    QTest::newRow("Tab into the field") << "tab"
                                        << "200";
    QTest::newRow("arrow") << "arrow"
                           << "210";
  }

  void proposed_target() {
    QFETCH(QString, touch);
    QFETCH(QString, afterSwitch);
    click(m->RadioButton2);
    QCOMPARE(m->Edit2->text(), QStringLiteral("200"));
    if (touch == QLatin1String("click")) click(m->Edit2);
    if (touch == QLatin1String("tab")) QTest::keyClick(m->RadioButton2, Qt::Key_Tab);
    if (touch == QLatin1String("arrow")) click(m->UpDown2->upArrow());
    // The arrow leaves the focus outside the field, so its 210 survives by the click alone, not by
    // the field having been entered.
    if (touch != QLatin1String("none"))
      QCOMPARE(QApplication::focusWidget() == m->Edit2, touch != "arrow");
    click(m->RadioButton1);
    QCOMPARE(m->Edit2->text(), afterSwitch);

    // A reset lets the mode propose again.
    addPlayers({"A", "B"});
    click(m->Button3);
    click(m->Button4);
    // The earlier touch no longer counts after the reset, so even the 210 from the arrow row gives
    // way to the proposed 200.
    click(m->RadioButton2);
    QCOMPARE(m->Edit2->text(), QStringLiteral("200"));
  }

  // Clicking the mode that is already chosen proposes nothing.
  void checked_radio_clicked_again() {
    m->Edit2->setText(QStringLiteral("300"));  // set without entering the field
    click(m->RadioButton1);
    QCOMPARE(m->Edit2->text(), QStringLiteral("300"));
    // Text set by code is not a touch, so the switch below may still replace 300 with 200.
    QVERIFY(!m->game().TargetTouched);
    click(m->RadioButton2);
    QCOMPARE(m->Edit2->text(), QStringLiteral("200"));
  }

  void typed_target_starts_the_game() {
    addPlayers({"A", "B"});
    click(m->RadioButton2);
    click(m->Edit2);
    m->Edit2->selectAll();
    QTest::keyClicks(m->Edit2, QStringLiteral("301"));
    // Start is clicked straight from the field, with no Enter or Tab first, and must still take
    // the typed 301 over the proposed 200.
    click(m->Button3);
    QCOMPARE(totals(*m), QStringLiteral("301R 301S"));
  }
};

// These tests need a full application with widgets, focus and windows, so a platform plugin must
// be available.
QTEST_MAIN(TestGames)
#include "test_games.moc"
