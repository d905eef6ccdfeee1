// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, started as a process on its own virtual X server, is
// driven into a game with the mouse and keyboard and then asked to close its
// window the way a window manager asks when the close button is pressed
// (a WM_DELETE_WINDOW message). It must end at once with exit code 0.
// Skipped where Xvfb or xdotool is not installed.

#include <xcb/xcb.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cstdlib>
#include <memory>

namespace {

// One X connection; closed when it goes out of scope.
struct XConnection {
  explicit XConnection(const QByteArray& display) : c(xcb_connect(display.constData(), nullptr)) {}
  ~XConnection() { xcb_disconnect(c); }
  bool ok() const { return c && !xcb_connection_has_error(c); }
  xcb_connection_t* c;
};

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(qstrlen(name)), name),
                            nullptr),
      &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The colour of one pixel of a window as "r,g,b", or empty.
QString pixel(xcb_connection_t* c, xcb_window_t window, int x, int y) {
  std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
      xcb_get_image_reply(
          c,
          xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(x),
                        static_cast<int16_t>(y), 1, 1, ~0u),
          nullptr),
      &std::free);
  if (!reply || xcb_get_image_data_length(reply.get()) < 4) return {};
  const uint8_t* data = xcb_get_image_data(reply.get());  // 24-bit depth: B, G, R, unused
  return QStringLiteral("%1,%2,%3").arg(data[2]).arg(data[1]).arg(data[0]);
}

void askToClose(xcb_connection_t* c, xcb_window_t window) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = atom(c, "WM_PROTOCOLS");
  event.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  xcb_flush(c);
}

}  // namespace

class TestProgramClose : public QObject {
  Q_OBJECT

  QString xvfb_, xdotool_;
  QByteArray display_;
  QProcess server_;

  QProcessEnvironment environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display_));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=" LSAN_SUPPRESSIONS));
    return env;
  }

  // Runs xdotool against our server; its standard output.
  QByteArray xdotool(const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(xdotool_, args);
    p.waitForFinished(10000);
    return p.readAllStandardOutput().trimmed();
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
    // output, so test runs side by side cannot take the same one.
    server_.start(xvfb_, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    QVERIFY(server_.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(server_.canReadLine(), 20000);
    const QByteArray number = server_.readLine().trimmed();
    QVERIFY2(!number.isEmpty() && number.toInt() >= 0, number.constData());
    display_ = ":" + number;
  }

  void cleanupTestCase() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    server_.waitForFinished(5000);
  }

  void close_in_the_middle_of_a_game() {
    QProcess program;
    program.setProcessEnvironment(environment());
    program.start(QStringLiteral(TERKOLO_PROGRAM), {});
    QVERIFY(program.waitForStarted());

    QByteArray window;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(window = xdotool({"search", "--onlyvisible", "--name", "^Terkolo$"})).isEmpty(), 15000);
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
    QVERIFY2(program.exitCode() == 0, program.readAllStandardError().right(3000).constData());
  }
};

QTEST_GUILESS_MAIN(TestProgramClose)
#include "test_program_close.moc"
