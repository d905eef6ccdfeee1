// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, started as a process on its own virtual X server, is
// driven into a game with the mouse and keyboard and then asked to close its
// window the way a window manager asks when the close button is pressed
// (a WM_DELETE_WINDOW message). It must end at once with exit code 0.
// Skipped where Xvfb or xdotool is not installed. On a failure it prints how
// the program ended, its standard error and what xdotool last said.

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "x_client.h"

using namespace x_client;

class TestProgramClose : public QObject {
  Q_OBJECT

  QString xvfb_, xdotool_;
  QByteArray display_;
  QProcess server_;
  std::unique_ptr<QProcess> program_;
  QString lastXdotool_;  // the last call, its exit code and standard error

  QProcessEnvironment environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display_));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=" LSAN_SUPPRESSIONS));
    return env;
  }

  // Runs xdotool against our server; its standard output.
  QByteArray xdotool(const QStringList& args) {
    return runXdotool(xdotool_, environment(), args, &lastXdotool_);
  }

  // How the program stands or ended, for a failure's message.
  QString programReport() {
    if (!program_) return {};
    QString state = QStringLiteral("still running");
    if (program_->state() == QProcess::NotRunning || program_->waitForFinished(1000))
      state = program_->exitStatus() == QProcess::CrashExit
                  ? QStringLiteral("crashed (%1)").arg(program_->errorString())
                  : QStringLiteral("ended with exit code %1").arg(program_->exitCode());
    return QStringLiteral("The program %1; its standard error:\n%2\nLast: %3")
        .arg(state, QString::fromLocal8Bit(program_->readAllStandardError().right(3000)),
             lastXdotool_);
  }

  void click(const QByteArray& window, int x, int y) {
    xdotool({"mousemove", "--window", QString::fromLatin1(window), QString::number(x),
             QString::number(y), "click", "1"});
    QTest::qWait(150);
  }

  void type(const QString& text) {
    xdotool({"type", "--delay", "40", text});
    QTest::qWait(150);
  }

 private slots:
  void initTestCase() {
    xvfb_ = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    xdotool_ = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfb_.isEmpty() || xdotool_.isEmpty()) QSKIP("needs Xvfb and xdotool");
    // The server picks a free display itself and says which on its standard
    // output, so test runs side by side cannot take the same one. Without
    // -noreset it resets whenever its last client leaves, and a client that
    // connects meanwhile is turned away: an xdotool search ending before the
    // program had connected made the program abort at start on a busy machine.
    server_.start(
        xvfb_, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"});
    QVERIFY(server_.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(server_.canReadLine(), 20000);
    const QByteArray number = server_.readLine().trimmed();
    QVERIFY2(!number.isEmpty() && number.toInt() >= 0, number.constData());
    display_ = ":" + number;
  }

  void cleanup() {
    if (QTest::currentTestFailed()) qWarning().noquote() << programReport();
    program_.reset();  // ends it if still running
  }

  void cleanupTestCase() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    server_.waitForFinished(5000);
  }

  void close_in_the_middle_of_a_game() {
    program_ = std::make_unique<QProcess>();
    QProcess& program = *program_;
    program.setProcessEnvironment(environment());
    program.start(QStringLiteral(TERKOLO_PROGRAM), {});
    QVERIFY(program.waitForStarted());

    // Waiting stops as soon as the program has ended: its window will not come.
    QByteArray window;
    QTRY_VERIFY_WITH_TIMEOUT(
        program.state() != QProcess::Running ||
            !(window = xdotool({"search", "--onlyvisible", "--name", "^Terkolo$"})).isEmpty(),
        15000);
    QVERIFY2(!window.isEmpty(), "no visible window titled Terkolo");
    window = window.split('\n').first();
    XConnection x(display_);
    QVERIFY(x.ok());
    const auto id = static_cast<xcb_window_t>(window.toULong());

    // No players yet: the start is refused in a box titled "Chyba".
    click(window, 356, 288);  // "HRÁT"
    QTRY_VERIFY_WITH_TIMEOUT(!xdotool({"search", "--onlyvisible", "--name", "^Chyba$"}).isEmpty(),
                             10000);
    xdotool({"key", "Return"});
    QTRY_VERIFY_WITH_TIMEOUT(xdotool({"search", "--onlyvisible", "--name", "^Chyba$"}).isEmpty(),
                             10000);

    // Two players, start, one dart of the first turn.
    for (const char* signature : {"A", "B"}) {
      click(window, 374, 218);  // signature field
      type(QString::fromLatin1(signature));
      click(window, 402, 218);  // "+"
    }
    click(window, 356, 288);  // "HRÁT"
    type(QStringLiteral("7"));
    xdotool({"key", "Return"});
    // The first player's total turns red while the game runs.
    QTRY_COMPARE_WITH_TIMEOUT(pixel(x.c, id, 16 + 19, 320 + 6), QStringLiteral("255,0,0"), 10000);
    QCOMPARE(program.state(), QProcess::Running);

    askToClose(x.c, id);
    QVERIFY(program.waitForFinished(5000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
  }
};

QTEST_GUILESS_MAIN(TestProgramClose)
#include "test_program_close.moc"
