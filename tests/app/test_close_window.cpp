// SPDX-License-Identifier: GPL-3.0-or-later
// A close request ends the program with exit code 0 in every phase, on the
// window's own account: the application is told not to quit when its last
// window closes, so only the window can end the event loop here.

#include "own_look.h"
#include "window_driver.h"

class TestCloseWindow : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    terkolo::useOwnLook();
    QApplication::setQuitOnLastWindowClosed(false);
  }

  void close_ends_the_program_data() {
    QTest::addColumn<QString>("script");  // throws in an Automat game to 200, or "setup"
    QTest::addColumn<QString>("phase");
    QTest::newRow("setup") << "setup"
                           << "setup";
    QTest::newRow("first dart of a turn") << "7"
                                          << "playing";
    QTest::newRow("multiplier chosen") << "10 F2"
                                       << "playing";
    QTest::newRow("game over") << "F2 50 F2 50"
                               << "over";
  }

  void close_ends_the_program() {
    QFETCH(QString, script);
    QFETCH(QString, phase);
    TMain m;
    m.show();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    if (script != QLatin1String("setup")) {
      driver::addPlayer(m, QStringLiteral("A"));
      driver::addPlayer(m, QStringLiteral("B"));
      driver::click(m.RadioButton2);
      driver::click(m.Button3);
      QCOMPARE(driver::play(m, script), QString());
    }
    QCOMPARE(driver::phase(m), phase);

    QTimer::singleShot(0, &m, [&m] { m.close(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });  // the window did not end it
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(m.isHidden());
  }
};

QTEST_MAIN(TestCloseWindow)
#include "test_close_window.moc"
