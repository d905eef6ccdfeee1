// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader or a magnifier is told of the real program over AT-SPI,
// on a virtual X server with a window manager and an accessibility bus of the
// test's own: where the signature field, a cell of the score table and a
// character of the target score are, in the screen's pixels, in the normal
// window and full screen, where full screen draws the layout larger; and
// which object is at a point of the screen.
// Skipped where Xvfb, openbox, dbus-daemon or at-spi2-core is not installed.

#include <QDBusConnection>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QTest>
#include <memory>

#include "atspi_client.h"
#include "x_client.h"

using atspi::Client;
using atspi::Ref;

namespace {

// What is read of the program: its window, and the three things tested.
struct Seen {
  QRect window, field, cell, character;
  Ref windowRef, fieldRef, cellRef;
};

QString describe(const QRect& r) {
  return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// Qt's window is a whole number of its own pixels: at 5.125 it covers
// 3839x2158 of a screen of 3840x2160.
bool about(QSize seen, QSize expected) {
  return std::abs(seen.width() - expected.width()) <= 2 &&
         std::abs(seen.height() - expected.height()) <= 2;
}

// Where a rect of the normal window (in its pixels, from its corner) is
// drawn full screen: the layout moved by offset and scaled by factor. Qt
// rounds the edges each on its own, hence a pixel either way.
bool drawnAt(const QRect& seen, const QRect& normal, QPoint offset, qreal factor) {
  const auto edge = [&](int layout) { return layout * factor; };
  const QRect n = normal.translated(offset);
  const qreal edges[4] = {edge(n.left()), edge(n.top()), edge(n.left() + n.width()),
                          edge(n.top() + n.height())};
  const int got[4] = {seen.left(), seen.top(), seen.left() + seen.width(),
                      seen.top() + seen.height()};
  for (int i = 0; i < 4; ++i)
    if (std::abs(got[i] - edges[i]) > 1) return false;
  return true;
}

}  // namespace

class TestAtspiExtents : public QObject {
  Q_OBJECT

  QString xvfb_, openbox_, dbusDaemon_, launcher_;
  QByteArray display_;
  QString sessionAddress_;
  int connections_ = 0;
  std::unique_ptr<QProcess> server_, manager_, session_, bus_, program_;

  QProcessEnvironment environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display_));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionAddress_);
    env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    env.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=" LSAN_SUPPRESSIONS));
    return env;
  }

  std::unique_ptr<QProcess> start(const QString& program, const QStringList& args) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(environment());
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(program, args);
    return p;
  }

  // A server that says on its standard output where it is: its first line.
  static QString firstLine(QProcess& p) {
    QElapsedTimer waited;
    waited.start();
    while (!p.canReadLine() && waited.elapsed() < 20000) p.waitForReadyRead(200);
    return QString::fromLocal8Bit(p.readLine().trimmed());
  }

  bool startServers(QSize screen) {
    server_ = std::make_unique<QProcess>();
    server_->start(xvfb_, {"-displayfd", "1", "-screen", "0",
                           QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                           "-nolisten", "tcp", "-noreset"});
    if (!server_->waitForStarted()) return false;
    const QString number = firstLine(*server_);
    if (number.isEmpty()) return false;
    display_ = ":" + number.toLatin1();
    session_ = std::make_unique<QProcess>();
    session_->start(dbusDaemon_, {"--session", "--nofork", "--print-address=1"});
    if (!session_->waitForStarted()) return false;
    sessionAddress_ = firstLine(*session_);
    if (sessionAddress_.isEmpty()) return false;
    manager_ = start(openbox_, {"--sm-disable"});
    bus_ = start(launcher_, {"--launch-immediately"});
    x_client::XConnection x(display_);
    return x.ok() && x_client::managesWindows(x.c);
  }

  // The accessibility bus, as the launcher on our session bus tells it.
  QDBusConnection accessibilityBus() {
    const QString name = QStringLiteral("session%1").arg(++connections_);
    QDBusConnection session = QDBusConnection::connectToBus(sessionAddress_, name);
    QString address;
    for (int i = 0; i < 100 && address.isEmpty(); ++i) {
      const QDBusReply<QString> reply = session.call(QDBusMessage::createMethodCall(
          "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"));
      if (reply.isValid()) address = reply.value();
      if (address.isEmpty()) QTest::qWait(100);
    }
    QDBusConnection::disconnectFromBus(name);
    return QDBusConnection::connectToBus(address, QStringLiteral("a11y%1").arg(connections_));
  }

  // The program's window once it is shown at that size.
  static Ref programWindow(const Client& client, QSize size) {
    for (const Ref& app : client.children(Client::registryRoot())) {
      if (client.name(app) != QLatin1String("Terkolo")) continue;
      for (const Ref& window : client.children(app))
        if (about(client.extents(window).size(), size)) return window;
    }
    return {};
  }

  static QString windowsTold(const Client& client) {
    QStringList told;
    for (const Ref& app : client.children(Client::registryRoot()))
      for (const Ref& window : client.children(app))
        told << client.name(window) + QLatin1Char(' ') + describe(client.extents(window));
    return told.join(QStringLiteral(", "));
  }

  // A point finds what is drawn there, and only that contains it.
  // Asked on the screen, as a magnifier or a pointer's review asks.
  static void hits(const Client& client, const Ref& window, const Ref& ref, const QRect& place) {
    const QPoint middle = place.center();
    QCOMPARE(client.accessibleAtPoint(window, middle, atspi::kScreen), ref);
    QVERIFY(client.contains(ref, middle, atspi::kScreen));
    QVERIFY(!client.contains(ref, place.topLeft() - QPoint(2, 2), atspi::kScreen));
    QVERIFY(client.contains(window, middle, atspi::kScreen));
  }

  // The window manager frames and centres the normal window after it is
  // shown, and full screen comes in steps: the window's place once it has
  // stayed put for half a second.
  static QRect settled(const Client& client, const Ref& window) {
    QRect last = client.extents(window);
    for (int still = 0, i = 0; still < 5 && i < 200; ++i) {
      QTest::qWait(100);
      const QRect now = client.extents(window);
      still = now == last ? still + 1 : 0;
      last = now;
    }
    return last;
  }

  // The program started with args, read once its window is told at that
  // size and stays put: the settings first, then a game of two players for a
  // round in the table. Places on the screen.
  void see(const QStringList& args, QSize size, Seen* seen) {
    program_ = start(QStringLiteral(TERKOLO_PROGRAM), args);
    QVERIFY(program_->waitForStarted());
    const QDBusConnection bus = accessibilityBus();
    QVERIFY2(bus.isConnected(), "no accessibility bus");
    const Client client(bus);
    Ref& window = seen->windowRef;
    QTRY_VERIFY2_WITH_TIMEOUT(
        !(window = programWindow(client, size)).isNull(),
        qPrintable(QStringLiteral("no window of %1 told; windows told: %2")
                       .arg(describe(QRect(QPoint(), size)), windowsTold(client))),
        20000);
    seen->window = settled(client, window);
    seen->fieldRef = client.find(window, QStringLiteral("Signatura hráče"));
    const Ref target = client.find(window, QStringLiteral("Cílové skóre"));
    const Ref table = client.find(window, QStringLiteral("Tabulka skóre"));
    const Ref add = client.find(window, QStringLiteral("Přidat hráče"));
    const Ref play = client.find(window, QStringLiteral("HRÁT"));
    QVERIFY(!seen->fieldRef.isNull() && !target.isNull() && !table.isNull() && !add.isNull() &&
            !play.isNull());
    seen->field = client.extents(seen->fieldRef);
    seen->character = client.characterExtents(target, 0, atspi::kScreen);
    QVERIFY(!seen->field.isEmpty() && !seen->character.isEmpty());
    hits(client, window, seen->fieldRef, seen->field);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(client.extents(window), seen->window);
    {
      // The empty field's white where it is said to be, once painted.
      x_client::XConnection x(display_);
      QVERIFY(x.ok());
      const QPoint middle = seen->field.center();
      QTRY_COMPARE_WITH_TIMEOUT(x_client::pixel(x.c, x_client::root(x.c), middle.x(), middle.y()),
                                QStringLiteral("255,255,255"), 5000);
    }

    // A button pressed this way clicks a moment later: each player's column
    // is waited for.
    for (const QString& signature : {QStringLiteral("A"), QStringLiteral("B")}) {
      const qsizetype columns = client.children(table).size();
      QVERIFY(client.setText(seen->fieldRef, signature));
      QVERIFY(client.press(add));
      QTRY_VERIFY_WITH_TIMEOUT(client.children(table).size() > columns, 5000);
    }
    QVERIFY(client.press(play));
    QTRY_VERIFY_WITH_TIMEOUT(!(seen->cellRef = client.cellAt(table, 0, 1)).isNull(), 5000);
    seen->cell = client.extents(seen->cellRef);
    QVERIFY(!seen->cell.isEmpty());
    hits(client, window, seen->cellRef, seen->cell);
    QCOMPARE(client.extents(window), seen->window);
  }

 private slots:
  void initTestCase() {
    xvfb_ = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    openbox_ = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    dbusDaemon_ = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    launcher_ = QStandardPaths::findExecutable(
        QStringLiteral("at-spi-bus-launcher"),
        {QStringLiteral("/usr/libexec"), QStringLiteral("/usr/lib/at-spi2-core")});
    if (xvfb_.isEmpty() || openbox_.isEmpty() || dbusDaemon_.isEmpty() || launcher_.isEmpty())
      QSKIP("needs Xvfb, openbox, dbus-daemon and at-spi2-core");
  }

  void cleanup() {
    x_client::stop(program_);
    x_client::stop(bus_);
    x_client::stop(manager_);
    x_client::stop(session_);
    x_client::stop(server_);
  }

  void extents_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<qreal>("factor");
    QTest::addColumn<QPoint>("offset");  // of the layout, in its pixels
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 2.5 << QPoint(16, 44);
    QTest::newRow("3840x2160") << QSize(3840, 2160) << 5.125 << QPoint(8, 40);
  }

  // The normal window tells the screen's pixels as Qt has them; full screen
  // tells where the same things are drawn, larger.
  void extents() {
    QFETCH(QSize, screen);
    QFETCH(qreal, factor);
    QFETCH(QPoint, offset);
    QVERIFY(startServers(screen));
    Seen normal;
    see({}, QSize(736, 344), &normal);
    const QPoint corner = normal.window.topLeft();
    if (QTest::currentTestFailed()) return;
    x_client::stop(program_);

    Seen full;
    see({"--full-screen"}, screen, &full);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(full.window.topLeft(), QPoint());
    for (const auto& [what, seen, before] :
         {std::tuple{"signature field", full.field, normal.field},
          std::tuple{"score table's first cell", full.cell, normal.cell},
          std::tuple{"target score's first character", full.character, normal.character}}) {
      const QRect inWindow = before.translated(-corner);
      QVERIFY2(drawnAt(seen, inWindow, offset, factor),
               qPrintable(QStringLiteral("%1: told %2, drawn at %3 × %4 of %5")
                              .arg(QLatin1String(what), describe(seen),
                                   describe(inWindow.translated(offset)))
                              .arg(factor)
                              .arg(describe(inWindow))));
    }
  }
};

QTEST_GUILESS_MAIN(TestAtspiExtents)
#include "test_atspi_extents.moc"
