// SPDX-License-Identifier: GPL-3.0-or-later
// Through the window: whole six-player games typed into the throw field. Each
// key is timed from just before its press is sent to the field until the
// window has handled it and its repaint has been painted and flushed, which is
// what the scorer waits for before the new score shows.
//
// bench_window_dart [GAMES_PER_MODE] [--paints | --full-screen] [--board] [--caller]
//                   [--samples FILE]
//
// --full-screen plays in the full-screen window, on the screen the platform
// gives (e.g. offscreen with a configuration of 3840x2160).
// --board opens the board for the room as the program does (full screen on the
// largest other screen, where there is one); a key is then done once both
// windows have painted.
// --caller plays the same games with the caller on, speaking through the
// platform's voice; it stops with a message where that voice cannot speak Czech.
// --samples writes every key's times to FILE, one line each: kind, painted
// and CPU in microseconds, separated by tabs.

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>
#include <QTextStream>
#ifdef TERKOLO_BENCH_QT_SPEECH
#include <QTextToSpeech>
#endif
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#endif
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "Obru_Edit.h"
#include "board.h"
#include "caller.h"
#include "full_screen.h"
#include "game.h"
#include "main.h"

namespace {

using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Counts the repaint requests the window has handled, and which widgets
// were painted for which kind of key.
class Repaints : public QObject {
 public:
  QObject* window = nullptr;
  QObject* board = nullptr;
  int handled = 0;
  const char* kind = nullptr;
  std::map<std::string, std::map<std::string, int>> painted;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::UpdateRequest && watched &&
        (watched == window || watched == board))
      ++handled;
    if (event->type() == QEvent::Paint && kind) {
      QString name = watched->objectName();
      if (name.isEmpty() && watched->parent())
        name = watched->parent()->objectName() + QLatin1Char('/') +
               QString::fromLatin1(watched->metaObject()->className());
      ++painted[kind][name.toStdString()];
    }
    return QObject::eventFilter(watched, event);
  }
};

// CPU time of this thread, to tell work from waiting.
double threadCpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

struct Sample {
  double handled = 0;  // key press and release delivered and handled
  double painted = 0;  // and the window repainted
  double cpu = 0;      // CPU time of the whole, to tell work from waiting
};

class Bench {
 public:
  Bench() {
    window_.show();
    if (!QTest::qWaitForWindowActive(&window_)) std::fprintf(stderr, "window not active\n");
    repaints_.window = &window_;
    window_.installEventFilter(&repaints_);
    settle();
  }

  void showFullScreen() {
    window_.fullScreen().enter();
    for (int i = 0; i < 100 && window_.size() != window_.screen()->size(); ++i) {
      settle();
      QTest::qWait(10);
    }
    std::printf("Full screen: %dx%d device pixels, factor %.3f\n",
                qRound(window_.width() * window_.devicePixelRatioF()),
                qRound(window_.height() * window_.devicePixelRatioF()),
                window_.devicePixelRatioF());
  }

  // Switches the caller on and waits until its first announcement has been
  // handed to the voice, so that every key timed after it pays what a caller
  // on costs. False, with the reason on standard error, where it cannot speak.
  bool callerOn() {
    terkolo::Caller& caller = window_.caller();
    QObject::connect(&caller, &terkolo::Caller::spoken, &caller, [this] { ++announced_; });
    QString state;
    const QMetaObject::Connection shown = QObject::connect(
        &caller, &terkolo::Caller::stateShown, [&state](const QString& text) { state = text; });
    const Clock::time_point asked = Clock::now();
    caller.setOn(true);
    // The caller itself gives up on a voice that has not started within 10 s.
    const bool answered = QTest::qWaitFor([&] { return announced_ > 0 || !caller.isOn(); }, 30000);
    const double startMs = micros(Clock::now() - asked) / 1000;
    QObject::disconnect(shown);
    if (announced_ == 0) {
      std::fprintf(stderr, "bench_window_dart: the caller does not speak: %s\n",
                   qPrintable(answered ? state : QStringLiteral("no answer within 30 s")));
      return false;
    }
    std::printf("Caller on: its first announcement handed to the voice after %.0f ms\n", startMs);
    // Its notice goes after a few seconds; the keys are timed without it, as
    // in play beyond the first seconds.
    if (QWidget* notice = window_.findChild<QWidget*>(QStringLiteral("CallerNotice")))
      if (!QTest::qWaitFor([notice] { return !notice->isVisible(); }, 10000))
        std::fprintf(stderr, "bench_window_dart: the caller's notice stayed\n");
    announced_ = 0;
    settle();
    return true;
  }

  // Opens the board and waits until it is shown where it belongs and painted.
  void openBoard() {
    terkolo::Board& board = window_.board();
    board.open();
    board.installEventFilter(&repaints_);
    repaints_.board = &board;
    for (int i = 0; i < 100; ++i) {
      settle();
      QTest::qWait(10);
    }
    if (!window_.isActiveWindow())
      std::fprintf(stderr, "bench_window_dart: the board took the focus\n");
    std::printf("Board: %dx%d device pixels on %s%s; the window on %s\n",
                qRound(board.width() * board.devicePixelRatioF()),
                qRound(board.height() * board.devicePixelRatioF()),
                qPrintable(board.screen()->name()), board.isFullScreen() ? ", full screen" : "",
                qPrintable(window_.screen()->name()));
  }

  int announced() const { return announced_; }

  void writeSamples(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
      std::fprintf(stderr, "bench_window_dart: cannot write %s\n", qPrintable(path));
      return;
    }
    QTextStream out(&file);
    for (const auto& [kind, samples] : samples_)
      for (const Sample& s : samples)
        out << kind.c_str() << '\t' << s.painted << '\t' << s.cpu << '\n';
  }

  void addPlayers() {
    for (const char* signature : {"AB", "CD", "EF", "GH", "IJ", "KL"}) {
      click(window_.Edit3);
      QTest::keyClicks(window_.Edit3, QString::fromLatin1(signature));
      click(window_.Button1);
    }
  }

  void playGames(bool automat, int games) {
    click(automat ? window_.RadioButton2 : window_.RadioButton1);
    for (int g = 0; g < games; ++g) {
      click(window_.Button3);
      settle();
      int guard = 0;
      while (window_.game().phase() == terkolo::Phase::Playing && ++guard < 100000)
        automat ? automatDart() : classicDart();
      click(window_.Button4);
      settle();
    }
  }

  void report() const {
    std::printf(
        "| key | samples | handled, median | painted, median | painted, p99 | max "
        "| CPU, median | CPU, p99 |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const auto& [kind, samples] : samples_) {
      std::vector<double> handled, painted, cpu;
      for (const Sample& s : samples) {
        handled.push_back(s.handled);
        painted.push_back(s.painted);
        cpu.push_back(s.cpu);
      }
      for (auto* v : {&handled, &painted, &cpu}) std::sort(v->begin(), v->end());
      std::printf("| %s | %zu | %.0f us | %.0f us | %.0f us | %.0f us | %.0f us | %.0f us |\n",
                  kind.c_str(), painted.size(), percentile(handled, 50), percentile(painted, 50),
                  percentile(painted, 99), painted.back(), percentile(cpu, 50),
                  percentile(cpu, 99));
    }
    if (unpainted_ > 0) std::printf("(%d keys brought no repaint)\n", unpainted_);
    if (repaintedTwice_ > 0)
      std::printf("(%d keys needed more than one repaint)\n", repaintedTwice_);
  }

  // Paint events per widget and kind of key, summed over the run.
  void reportPaints() const {
    for (const auto& [kind, widgets] : repaints_.painted) {
      std::printf("%s (%zu keys):", kind.c_str(), samples_.at(kind).size());
      for (const auto& [name, count] : widgets) std::printf(" %s %d,", name.c_str(), count);
      std::printf("\n");
    }
  }

  // Watches every widget instead of the window alone, so each event is seen once.
  void watchPaints() {
    window_.removeEventFilter(&repaints_);
    QCoreApplication::instance()->installEventFilter(&repaints_);
  }

 private:
  static double percentile(const std::vector<double>& sorted, int p) {
    const std::size_t n = sorted.size();
    const std::size_t rank = (n * static_cast<std::size_t>(p) + 99) / 100;  // nearest rank
    return sorted[std::clamp<std::size_t>(rank, 1, n) - 1];
  }

  static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

  // Lets every pending event and repaint run.
  static void settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
  }

  // The key is done when the window has repainted and two further passes of
  // the event loop bring no more repaints (a view may lay itself out on a
  // zero timer and ask for another paint).
  void timeKey(Qt::Key key, const char* kind) {
    settle();
    const int before = repaints_.handled;
    repaints_.kind = kind;
    const double cpuBefore = threadCpuMicros();
    const Clock::time_point pressed = Clock::now();
    QTest::keyClick(window_.Hod, key);
    const Clock::time_point handled = Clock::now();
    Clock::time_point painted = handled;
    int seen = before, idlePasses = 0;
    while (idlePasses < 2 && Clock::now() - pressed < std::chrono::seconds(1)) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      if (repaints_.handled != seen) {
        seen = repaints_.handled;
        painted = Clock::now();
        idlePasses = 0;
      } else if (seen != before) {
        ++idlePasses;
      }
    }
    const double cpu = threadCpuMicros() - cpuBefore;
    repaints_.kind = nullptr;
    if (seen == before) ++unpainted_;
    if (seen - before > (repaints_.board ? 2 : 1)) ++repaintedTwice_;  // one for each window
    samples_[kind].push_back({micros(handled - pressed), micros(painted - pressed), cpu});
  }

  void typeValue(int value) {
    for (const char digit : std::to_string(value))
      timeKey(static_cast<Qt::Key>(Qt::Key_0 + (digit - '0')), "digit");
  }

  void enter() {
    const auto& game = window_.game();
    const bool lastDart = game.DartsThrown + 1 >= 3;
    timeKey(Qt::Key_Return, lastDart ? "Enter, turn ends" : "Enter, dart within a turn");
  }

  int roll(int n) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(n));
  }

  void classicDart() {
    typeValue(roll(11));
    enter();
  }

  // Now and then aimed at the points left, so games end; otherwise a segment
  // with a random multiplier key.
  void automatDart() {
    const auto& game = window_.game();
    const int left = game.Scores[static_cast<std::size_t>(game.CurrentPlayer)] - game.TurnSum;
    int value = roll(21);
    if (left <= 100 && roll(4) == 0) {
      value = left;
    } else if (const int factor = roll(3); factor > 0) {
      timeKey(factor == 1 ? Qt::Key_F2 : Qt::Key_F3, "F2/F3");
    }
    typeValue(value);
    enter();
  }

  TMain window_;
  Repaints repaints_;
  std::map<std::string, std::vector<Sample>> samples_;
  int unpainted_ = 0;
  int repaintedTwice_ = 0;
  int announced_ = 0;  // handed to the voice
  std::uint64_t state_ = 0x2545F4914F6CDD1DULL;
};

// The Czech voice the platform's speech offers, found as the caller's voice
// finds it (ui/voice_qt.cpp), for the record of what spoke.
void describeVoice() {
#ifdef TERKOLO_BENCH_QT_SPEECH
  const QStringList engines = QTextToSpeech::availableEngines();
  const QString engine = engines.contains(QStringLiteral("speechd")) ? QStringLiteral("speechd")
                         : engines.isEmpty()                         ? QString()
                                                                     : engines.first();
  QTextToSpeech speech(engine);
  for (const QLocale& locale : speech.availableLocales()) {
    if (locale.language() != QLocale::Czech) continue;
    speech.setLocale(locale);
    std::printf("Voice: Qt speech engine %s, locale %s, voice \"%s\"\n", qPrintable(engine),
                qPrintable(locale.name()), qPrintable(speech.voice().name()));
    return;
  }
#endif
  std::printf("Voice: the platform's\n");
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Terkolo"));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  int games = 4;
  bool paints = false, fullScreen = false, caller = false, board = false;
  QString samplesPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--paints") {
      paints = true;
    } else if (arg == "--full-screen") {
      fullScreen = true;
    } else if (arg == "--board") {
      board = true;
    } else if (arg == "--caller") {
      caller = true;
    } else if (arg == "--samples" && i + 1 < argc) {
      samplesPath = QString::fromLocal8Bit(argv[++i]);
    } else if (!arg.empty() && arg[0] != '-') {
      games = std::max(1, std::atoi(arg.c_str()));
    } else {
      std::fprintf(stderr, "bench_window_dart: unknown option %s\n", arg.c_str());
      return 2;
    }
  }

  Bench bench;
  if (paints) bench.watchPaints();
  if (fullScreen) bench.showFullScreen();
  if (board) bench.openBoard();
  if (caller) {
    if (!bench.callerOn()) return 1;
    describeVoice();
  }
  std::fflush(stdout);
  // Under callgrind with --instr-atstart=no, only the games are counted: the
  // voice's start, far slower there, stays within the caller's patience.
  CALLGRIND_START_INSTRUMENTATION;
  bench.addPlayers();
  bench.playGames(false, games);
  bench.playGames(true, games);
  bench.report();
  if (caller) std::printf("(%d announcements handed to the voice)\n", bench.announced());
  if (paints) bench.reportPaints();
  if (!samplesPath.isEmpty()) bench.writeSamples(samplesPath);
  return 0;
}
