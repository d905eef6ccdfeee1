// SPDX-License-Identifier: GPL-3.0-or-later
// The real program's command line, with no display to open (neither DISPLAY
// nor WAYLAND_DISPLAY nor QT_QPA_PLATFORM set): --help, --version and mistakes
// are answered without Qt's application object, which would abort; Qt's own
// options are let through to it.

#include <QProcess>
#include <QTest>

namespace {

struct Run {
  int exitCode = -1;
  bool crashed = false;
  QString out, err;
};

// The environment of a user with no display; "language" sets the messages.
QProcessEnvironment noDisplay(const QString& language) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name :
       {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LANG", "LC_MESSAGES"})
    env.remove(QString::fromLatin1(name));
  env.insert(QStringLiteral("LC_ALL"), language);
  return env;
}

Run run(const QStringList& arguments, const QString& language = QStringLiteral("C.UTF-8")) {
  QProcess program;
  program.setProcessEnvironment(noDisplay(language));
  program.start(QStringLiteral(TERKOLO_PROGRAM), arguments);
  Run result;
  if (!program.waitForFinished(20000)) {
    program.kill();
    program.waitForFinished();
    return result;
  }
  result.exitCode = program.exitCode();
  result.crashed = program.exitStatus() != QProcess::NormalExit;
  result.out = QString::fromUtf8(program.readAllStandardOutput());
  result.err = QString::fromUtf8(program.readAllStandardError());
#ifdef Q_OS_WIN
  // Windows writes text lines with CR LF.
  result.out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  result.err.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
  return result;
}

const QString kVersionLine = QStringLiteral("terkolo " TERKOLO_VERSION "\n");

}  // namespace

class TestProgramOptions : public QObject {
  Q_OBJECT

 private slots:
  void answers_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("mentions");
    const QString en = QStringLiteral("C.UTF-8"), cs = QStringLiteral("cs_CZ.UTF-8");
    const QString usage = QStringLiteral("Usage: terkolo [OPTION]...\n");
    QTest::newRow("--help") << QStringList{"--help"} << en << usage << "--version";
    QTest::newRow("-h") << QStringList{"-h"} << en << usage << "-platform";
    QTest::newRow("help names full screen")
        << QStringList{"--help"} << en << usage << "--full-screen  open the window full screen";
    QTest::newRow("help names the caller") << QStringList{"--help"} << en << usage
                                           << "--caller       announce each turn aloud in Czech";
    QTest::newRow("help names the board")
        << QStringList{"--help"} << en << usage
        << "--board        open the board for the room, full screen on a second\n";
    QTest::newRow("help before board") << QStringList{"--board", "--help"} << en << usage << "F9";
    QTest::newRow("help before caller") << QStringList{"--caller", "--help"} << en << usage << "F8";
    QTest::newRow("help before full screen")
        << QStringList{"--full-screen", "--help"} << en << usage << "F11";
    QTest::newRow("--version") << QStringList{"--version"} << en << kVersionLine << "GPL";
    QTest::newRow("-v") << QStringList{"-v"} << en << kVersionLine << "NO WARRANTY";
    QTest::newRow("help before version") << QStringList{"-v", "-h"} << en << usage << "--help";
#ifndef Q_OS_WIN  // Windows takes the language from the user's settings, not LANG.
    QTest::newRow("Czech help") << QStringList{"--help"} << cs
                                << QStringLiteral("Použití: terkolo [VOLBA]...\n")
                                << "pole pro hod";
    QTest::newRow("Czech help names the caller")
        << QStringList{"--help"} << cs << QStringLiteral("Použití: terkolo [VOLBA]...\n")
        << "--caller       hlasatel ohlásí nahlas každý tah";
    QTest::newRow("Czech help names the board")
        << QStringList{"--help"} << cs << QStringLiteral("Použití: terkolo [VOLBA]...\n")
        << "--board        otevře tabuli pro hráče";
    QTest::newRow("Czech version")
        << QStringList{"--version"} << cs << kVersionLine << "ŽÁDNÁ ZÁRUKA";
#endif
#ifdef TERKOLO_DOC_DIR  // where the install puts the README and docs/
    QTest::newRow("documentation")
        << QStringList{"--help"} << en << usage
        << "The documentation (the README and docs/) is installed in " TERKOLO_DOC_DIR ".\n";
    QTest::newRow("Czech documentation")
        << QStringList{"-h"} << cs << QStringLiteral("Použití: terkolo [VOLBA]...\n")
        << "Dokumentace (README a docs/) je nainstalována v " TERKOLO_DOC_DIR ".\n";
#endif
  }

  // Printed on standard output, nothing on standard error, exit status 0.
  void answers() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    QFETCH(QString, firstLine);
    QFETCH(QString, mentions);
    const Run r = run(arguments, language);
    QVERIFY(!r.crashed);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out.left(firstLine.size()), firstLine);
    QVERIFY2(r.out.contains(mentions), qPrintable(r.out));
    QVERIFY(r.out.endsWith(u'\n'));
  }

  void mistakes_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");
    const QString en = QStringLiteral("C.UTF-8");
    QTest::newRow("unknown long") << QStringList{"--bogus"} << en
                                  << "terkolo: unknown option '--bogus'\n";
    QTest::newRow("unknown short") << QStringList{"-x"} << en << "unknown option '-x'";
    QTest::newRow("unknown with value")
        << QStringList{"--bogus=1"} << en << "unknown option '--bogus'";
    QTest::newRow("unknown after help")
        << QStringList{"--help", "--bogus"} << en << "unknown option '--bogus'";
    QTest::newRow("argument") << QStringList{"game.txt"} << en << "unexpected argument 'game.txt'";
    QTest::newRow("option after --")
        << QStringList{"--", "--version"} << en << "unexpected argument '--version'";
    QTest::newRow("value for a switch") << QStringList{"--version=2"} << en << "'--version'";
    QTest::newRow("value for full screen")
        << QStringList{"--full-screen=yes"} << en << "'--full-screen'";
    QTest::newRow("value for the caller") << QStringList{"--caller=on"} << en << "'--caller'";
    QTest::newRow("value for the board") << QStringList{"--board=2"} << en << "'--board'";
    QTest::newRow("argument after the board")
        << QStringList{"--board", "HDMI-1"} << en << "unexpected argument 'HDMI-1'";
    QTest::newRow("argument after full screen")
        << QStringList{"--full-screen", "2"} << en << "unexpected argument '2'";
    QTest::newRow("Qt option without its value") << QStringList{"-platform"} << en << "'-platform'";
    // Qt would leave "-platform=offscreen" unused and try the default platform.
    QTest::newRow("Qt value after =") << QStringList{"--platform=offscreen"} << en
                                      << "give the value of '--platform' as the next argument";
#ifndef Q_OS_WIN
    QTest::newRow("Czech") << QStringList{"--bogus"} << QStringLiteral("cs_CZ.UTF-8")
                           << "terkolo: neznámá volba „--bogus“\n";
#endif
  }

  // A short message on standard error, nothing on standard output, status 2.
  void mistakes() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    QFETCH(QString, message);
    const Run r = run(arguments, language);
    QVERIFY(!r.crashed);
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("terkolo --help")), qPrintable(r.err));
    QVERIFY2(r.err.count(u'\n') <= 2, qPrintable(r.err));
  }

  void qtOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    // Qt's documented options; a value taken as an argument would be refused,
    // and a switch that took a value would swallow --version.
    const char* const switches[] = {"reverse", "widgetcount", "testability", "nograb", "dograb"};
    const char* const values[] = {"platform",
                                  "platformpluginpath",
                                  "platformtheme",
                                  "plugin",
                                  "qwindowgeometry",
                                  "qwindowtitle",
                                  "qwindowicon",
                                  "session",
                                  "display",
                                  "geometry",
                                  "title",
                                  "icon",
                                  "name",
                                  "visual",
                                  "style",
                                  "stylesheet",
                                  "qmljsdebugger"};
    for (const char* name : switches)
      for (const char* dashes : {"-", "--"})
        QTest::newRow(qPrintable(dashes + QString::fromLatin1(name)))
            << QStringList{dashes + QString::fromLatin1(name), "--version"};
    for (const char* name : values)
      for (const char* dashes : {"-", "--"})
        QTest::newRow(qPrintable(dashes + QString::fromLatin1(name)))
            << QStringList{dashes + QString::fromLatin1(name), "x", "--version"};
    for (const char* name : {"style", "stylesheet", "qmljsdebugger"})
      QTest::newRow(qPrintable(QStringLiteral("-%1=x").arg(QLatin1String(name))))
          << QStringList{QStringLiteral("-%1=x").arg(QLatin1String(name)), "--version"};
    QTest::newRow("value that looks like an option")
        << QStringList{"-qwindowtitle", "--bogus", "-v"};
  }

  // Accepted with their values, so --version after them is still answered.
  void qtOptions() {
    QFETCH(QStringList, arguments);
    const Run r = run(arguments);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out.left(kVersionLine.size()), kVersionLine);
  }

#ifndef Q_OS_WIN  // Windows needs no display: the window opens either way.
  // Given on the command line, -platform reaches Qt: the window opens on the
  // offscreen platform instead of aborting for want of a display.
  void platformReachesQt_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("-platform") << QStringList{"-platform", "offscreen"};
    QTest::newRow("with more Qt options") << QStringList{
        "--platform", "offscreen", "-style", "Fusion", "-reverse", "-qwindowtitle", "Terkolo"};
  }

  void platformReachesQt() {
    QFETCH(QStringList, arguments);
    QProcess program;
    program.setProcessEnvironment(noDisplay(QStringLiteral("C.UTF-8")));
    program.start(QStringLiteral(TERKOLO_PROGRAM), arguments);
    QVERIFY(program.waitForStarted());
    const bool ended = program.waitForFinished(3000);
    const QByteArray err = program.readAllStandardError();
    if (!ended) {
      program.kill();
      program.waitForFinished();
    }
    QVERIFY2(!ended, err.constData());
  }
#endif
};

QTEST_GUILESS_MAIN(TestProgramOptions)
#include "test_program_options.moc"
