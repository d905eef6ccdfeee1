// SPDX-License-Identifier: GPL-3.0-or-later
// The window keeps its own colours whatever the desktop's colour scheme. The
// test runs itself as a child three times with a display to talk to: without
// a desktop theme, under GTK's light Adwaita and under its dark variant, each
// time through GTK's platform theme, which hands the desktop's palette to the
// application as a desktop does. Each child draws the window at the setup,
// during a game and at its end, and the error box "Chyba"; every picture must
// equal the one drawn without a theme, to the pixel.
// Not on Windows: there the desktop's scheme is tried under Wine.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

#include "own_look.h"
#include "up_down.h"
#include "window_driver.h"

using namespace driver;

namespace {

// Child: draws the scenes into the folder given and notes the window colour
// of the palette the desktop gave, before the program put its own in place.
int drawScenes(int argc, char** argv) {
  QApplication app(argc, argv);
  const QDir out(QString::fromLocal8Bit(argv[2]));
  QFile desktop(out.filePath(QStringLiteral("desktop.txt")));
  if (!desktop.open(QIODevice::WriteOnly)) return 2;
  desktop.write(QApplication::palette().color(QPalette::Window).name().toLatin1());
  desktop.close();

  terkolo::useOwnLook();
  auto m = std::make_unique<TMain>();
  m->show();
  if (!QTest::qWaitForWindowActive(m.get())) return 3;
  const auto save = [&out](const QImage& image, const char* name) {
    return image.save(out.filePath(QStringLiteral("%1.png").arg(QLatin1String(name))));
  };
  if (!save(m->grab().toImage(), "setup")) return 4;

  // Classic to 10: two players, a dart thrown, then the game played out.
  addPlayer(*m, QStringLiteral("A"));
  addPlayer(*m, QStringLiteral("B"));
  for (int i = 0; i < 9; ++i) click(m->UpDown2->downArrow());
  click(m->Button3);
  if (const QString failed = play(*m, QStringLiteral("7")); !failed.isEmpty()) {
    qWarning("%s", qPrintable(failed));
    return 6;
  }
  if (!save(m->grab().toImage(), "playing")) return 7;
  if (const QString failed = play(*m, QStringLiteral("3 0 0 0 0")); !failed.isEmpty()) {
    qWarning("%s", qPrintable(failed));
    return 8;
  }
  if (phase(*m) != QLatin1String("over")) return 8;
  if (!save(m->grab().toImage(), "over")) return 9;

  // A new window with no players: the start is refused in the error box,
  // drawn while it is open.
  m = std::make_unique<TMain>();
  m->show();
  if (!QTest::qWaitForWindowActive(m.get())) return 3;
  QImage box;
  const BoxWatch watch([&box](QMessageBox* shown) {
    box = shown->grab().toImage();
    shown->accept();
  });
  click(m->Button3);
  if (box.isNull() || !save(box, "error")) return 5;

  return 0;
}

}  // namespace

class TestDesktopScheme : public QObject {
  Q_OBJECT

  QProcess server_;
  QByteArray display_;
  QTemporaryDir dir_;

  QString folder(const QString& scheme) const { return dir_.filePath(scheme); }

  // One child run, "none" without a desktop theme; "" on success.
  QString draw(const QString& scheme) {
    QDir().mkpath(folder(scheme));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display_));
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    // GTK's own allocations outlive the program; this test is about pixels.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    env.remove(QStringLiteral("GTK_THEME"));
    if (scheme != QLatin1String("none")) {
      env.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("gtk3"));
      env.insert(QStringLiteral("GTK_THEME"), scheme == QLatin1String("dark")
                                                  ? QStringLiteral("Adwaita:dark")
                                                  : QStringLiteral("Adwaita"));
    }
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--draw", folder(scheme)});
    if (!child.waitForFinished(60000)) return scheme + QStringLiteral(": did not finish");
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
      return QStringLiteral("%1: exit %2\n%3")
          .arg(scheme)
          .arg(child.exitCode())
          .arg(QString::fromLocal8Bit(child.readAllStandardError().right(2000)));
    return {};
  }

  QColor desktopWindow(const QString& scheme) const {
    QFile f(QDir(folder(scheme)).filePath(QStringLiteral("desktop.txt")));
    return f.open(QIODevice::ReadOnly) ? QColor(QString::fromLatin1(f.readAll())) : QColor();
  }

 private slots:
  void initTestCase() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    QVERIFY2(!xvfb.isEmpty(), "needs Xvfb");
    QVERIFY(dir_.isValid());
    // GTK needs a display even where Qt draws offscreen; the server picks a
    // free one and says which. Each child is the server's only client: without
    // -noreset the server resets as one leaves and may turn the next away.
    server_.start(
        xvfb, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"});
    QVERIFY(server_.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(server_.canReadLine(), 20000);
    display_ = ":" + server_.readLine().trimmed();
    for (const char* scheme : {"none", "light", "dark"}) {
      const QString failed = draw(QString::fromLatin1(scheme));
      QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
  }

  void cleanupTestCase() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    server_.waitForFinished(5000);
  }

  // Otherwise the test would prove nothing: GTK's theme really reached the
  // application, dark in the dark run and light in the other.
  void desktop_gave_its_scheme() {
    const QColor dark = desktopWindow(QStringLiteral("dark"));
    const QColor light = desktopWindow(QStringLiteral("light"));
    QVERIFY2(dark.isValid() && dark.lightness() < 100, qPrintable(dark.name()));
    QVERIFY2(light.isValid() && light.lightness() > 200, qPrintable(light.name()));
  }

  void same_pixels_data() {
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("scene");
    for (const char* scene : {"setup", "playing", "over", "error"})
      QTest::newRow(qPrintable(QStringLiteral("dark as light, %1").arg(QLatin1String(scene))))
          << QStringLiteral("dark") << QStringLiteral("light") << QString::fromLatin1(scene);
    // The window owes nothing to the desktop's theme; the error box takes the
    // desktop's font, as the platform's own message boxes do.
    for (const char* scene : {"setup", "playing", "over"})
      QTest::newRow(qPrintable(QStringLiteral("light as no theme, %1").arg(QLatin1String(scene))))
          << QStringLiteral("light") << QStringLiteral("none") << QString::fromLatin1(scene);
  }

  void same_pixels() {
    QFETCH(QString, scheme);
    QFETCH(QString, reference);
    QFETCH(QString, scene);
    const QString file = scene + QStringLiteral(".png");
    const QImage own =
        QImage(QDir(folder(reference)).filePath(file)).convertToFormat(QImage::Format_ARGB32);
    const QImage drawn =
        QImage(QDir(folder(scheme)).filePath(file)).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!own.isNull() && !drawn.isNull());
    QCOMPARE(drawn.size(), own.size());
    int differing = 0;
    for (int y = 0; y < own.height(); ++y)
      for (int x = 0; x < own.width(); ++x) differing += own.pixel(x, y) != drawn.pixel(x, y);
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
  }
};

int main(int argc, char** argv) {
  if (argc == 3 && qstrcmp(argv[1], "--draw") == 0) return drawScenes(argc, argv);
  QApplication app(argc, argv);
  TestDesktopScheme test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_desktop_scheme.moc"
