// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include <QCommandLineParser>
#include <QLocale>

#include "console_output.h"

namespace {

// The options Qt's application object takes out of the command line (Qt 6.4,
// with one dash or two; those marked X11 only there, but harmless elsewhere).
// A value is the next argument; valueAfterEquals: "-style=x" works as well.
struct QtOption {
  const char* name;
  bool value;
  bool valueAfterEquals;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true, false},
    {"platformpluginpath", true, false},
    {"platformtheme", true, false},
    {"plugin", true, false},
    {"qwindowgeometry", true, false},
    {"qwindowtitle", true, false},
    {"qwindowicon", true, false},
    {"session", true, false},
    {"display", true, false},   // X11
    {"geometry", true, false},  // X11
    {"title", true, false},     // X11
    {"icon", true, false},      // X11
    {"name", true, false},      // X11
    {"visual", true, false},    // X11
    {"style", true, true},
    {"stylesheet", true, true},
    {"qmljsdebugger", true, true},
    {"reverse", false, false},
    {"widgetcount", false, false},
    {"testability", false, false},
    {"nograb", false, false},  // X11
    {"dograb", false, false},  // X11
    {"qdevel", false, false},
    {"qdebug", false, false},
};

// What the program answers, in English and in Czech.
struct Texts {
  const char16_t* help;
  const char16_t* licence;
  const char16_t* unknownOption;
  const char16_t* unexpectedArgument;
  const char16_t* valueAfterEquals;
  const char16_t* tryHelp;
  const char16_t* documentation;
};

constexpr Texts kEnglish{
    u"Usage: terkolo [OPTION]...\n"
    u"Keep the score of a game of darts played on a real board: the scorer types\n"
    u"the value of each dart, and the window (in Czech) adds up the turns, keeps a\n"
    u"table of every turn by round and names the winner.\n"
    u"\n"
    u"  -h, --help         print this help and exit\n"
    u"  -v, --version      print the version and exit\n"
    u"      --full-screen  open the window full screen (F11 switches, Esc leaves)\n"
    u"      --caller       announce each turn aloud in Czech (F8 switches)\n"
    u"      --board        open the board for the room, full screen on a second\n"
    u"                     screen (F9 switches)\n"
    u"\n"
    u"Qt's own options, such as -platform NAME or -display DISPLAY, go to Qt.\n"
    u"See the manual page terkolo(6) for more, such as the keys of the throw field.\n",
    u"Copyright (C) 2026 the Terkolo team\n"
    u"License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    u"This is free software: you are free to change and redistribute it.\n"
    u"There is NO WARRANTY, to the extent permitted by law.\n",
    u"terkolo: unknown option '%1'\n",
    u"terkolo: unexpected argument '%1'\n",
    u"terkolo: give the value of '%1' as the next argument, not after '='\n",
    u"Try 'terkolo --help' for more information.\n",
    u"The documentation (the README and docs/) is installed in %1.\n",
};

constexpr Texts kCzech{
    u"Použití: terkolo [VOLBA]...\n"
    u"Počítání výsledků při hře šipek na skutečném terči: zapisovatel zadává\n"
    u"hodnotu každé šipky a okno sčítá tahy, vede tabulku všech tahů po kolech\n"
    u"a vyhlásí vítěze.\n"
    u"\n"
    u"  -h, --help         vypíše tuto nápovědu a skončí\n"
    u"  -v, --version      vypíše verzi a skončí\n"
    u"      --full-screen  otevře okno na celou obrazovku (F11 přepíná, Esc vrací)\n"
    u"      --caller       hlasatel ohlásí nahlas každý tah (F8 přepíná)\n"
    u"      --board        otevře tabuli pro hráče, na druhé obrazovce přes celou\n"
    u"                     obrazovku (F9 přepíná)\n"
    u"\n"
    u"Vlastní volby knihovny Qt, například -platform NÁZEV nebo -display DISPLEJ,\n"
    u"program předá knihovně Qt.\n"
    u"Více, například klávesy pole pro hod, popisuje manuálová stránka terkolo(6).\n",
    u"Copyright (C) 2026 tým Terkolo\n"
    u"Licence GPLv3+: GNU GPL verze 3 nebo novější\n"
    u"<https://gnu.org/licenses/gpl.html>.\n"
    u"Toto je svobodný software: smíte jej měnit a šířit.\n"
    u"Není poskytována ŽÁDNÁ ZÁRUKA, v rozsahu povoleném zákonem.\n",
    u"terkolo: neznámá volba „%1“\n",
    u"terkolo: nečekaný argument „%1“\n",
    u"terkolo: hodnotu volby „%1“ uveďte jako další argument, ne za „=“\n",
    u"Více informací vypíše „terkolo --help“.\n",
    u"Dokumentace (README a docs/) je nainstalována v %1.\n",
};

// Czech for a user who reads messages in Czech, English for everyone else.
const Texts& texts() {
  const QStringList languages = QLocale::system().uiLanguages();
  return !languages.isEmpty() && languages.first().startsWith(u"cs") ? kCzech : kEnglish;
}

QString text(const char16_t* utf16) { return QString::fromUtf16(utf16); }

// The name of an option argument without its dashes and "=value"; empty for
// an argument that is no option.
QString optionName(const QString& argument) {
  if (!argument.startsWith(u'-') || argument == u"-") return {};
  const QString name = argument.mid(argument.startsWith(u"--") ? 2 : 1);
  return name.left(name.indexOf(u'='));
}

const QtOption* findQtOption(const QString& name) {
  for (const QtOption& option : kQtOptions)
    if (name == QLatin1String(option.name)) return &option;
  return nullptr;
}

// A Qt option given as "-platform=x": Qt wants that value as the next
// argument and would leave this one unused. Empty when there is none.
QString misplacedValue(const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size() && arguments[i] != u"--"; ++i) {
    const QString& argument = arguments[i];
    const QtOption* option = findQtOption(optionName(argument));
    if (!option || !option->value) continue;
    const qsizetype equals = argument.indexOf(u'=');
    if (equals < 0)
      ++i;  // the value
    else if (!option->valueAfterEquals)
      return argument.left(equals);
  }
  return {};
}

// The option called "name" as it was typed, without its value.
QString asTyped(const QStringList& arguments, const QString& name) {
  for (const QString& argument : arguments.mid(1))
    if (optionName(argument) == name) return argument.left(argument.indexOf(u'='));
  return name;
}

// Why the parser stopped: an unknown option in our words, anything else in Qt's.
QString parseError(const QCommandLineParser& parser, const QStringList& arguments) {
  const QStringList unknown = parser.unknownOptionNames();
  if (unknown.isEmpty()) return QStringLiteral("terkolo: %1\n").arg(parser.errorText());
  return text(texts().unknownOption).arg(asTyped(arguments, unknown.first()));
}

// Where the documentation is installed: Linux's install layout only.
QString helpText() {
  QString help = text(texts().help);
#ifdef TERKOLO_DOC_DIR
  help += text(texts().documentation).arg(QStringLiteral(TERKOLO_DOC_DIR));
#endif
  return help;
}

void addQtOptions(QCommandLineParser& parser) {
  for (const QtOption& option : kQtOptions) {
    QCommandLineOption qt(QString::fromLatin1(option.name));
    if (option.value) qt.setValueName(QStringLiteral("value"));
    qt.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(qt);
  }
}

}  // namespace

CommandLine::CommandLine(const QStringList& arguments) { decide(arguments); }

void CommandLine::decide(const QStringList& arguments) {
  if (arguments.size() <= 1) return;  // the usual start: straight to the window
  // Single-dash words are whole options, as Qt's own are: -platform, -style.
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  const QCommandLineOption fullScreen(QStringLiteral("full-screen"));
  const QCommandLineOption caller(QStringLiteral("caller"));
  const QCommandLineOption board(QStringLiteral("board"));
  parser.addOptions({help, version, fullScreen, caller, board});
  addQtOptions(parser);

  if (const QString option = misplacedValue(arguments); !option.isEmpty())
    return reject(text(texts().valueAfterEquals).arg(option));
  if (!parser.parse(arguments)) return reject(parseError(parser, arguments));
  if (!parser.positionalArguments().isEmpty())
    return reject(text(texts().unexpectedArgument).arg(parser.positionalArguments().first()));
  if (parser.isSet(help))
    finish(0, helpText(), {});
  else if (parser.isSet(version))
    finish(0, QStringLiteral("terkolo " TERKOLO_VERSION "\n") + text(texts().licence), {});
  fullScreen_ = parser.isSet(fullScreen);
  caller_ = parser.isSet(caller);
  board_ = parser.isSet(board);
}

QStringList CommandLine::arguments(int argc, const char* const* argv) {
  QStringList list;
  for (int i = 0; i < argc; ++i) list.append(QString::fromLocal8Bit(argv[i]));
  return list;
}

int CommandLine::answer() const {
  writeConsoleText(output_, false);
  writeConsoleText(errors_, true);
  return exitCode_;
}

void CommandLine::finish(int exitCode, const QString& output, const QString& errors) {
  opensWindow_ = false;
  exitCode_ = exitCode;
  output_ = output;
  errors_ = errors;
}

// A mistake in the command line: exit status 2, as usual for one.
void CommandLine::reject(const QString& message) { finish(2, {}, message + text(texts().tryHelp)); }
