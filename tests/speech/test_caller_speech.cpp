// SPDX-License-Identifier: GPL-3.0-or-later
// The caller heard by a real speech server: the window driven by keys, its
// announcements spoken by a speech-dispatcher of the test's own (speechd.sh)
// through Qt's speech module, and what the server received read back from
// its log. The server plays into a null sink at the pace of a loudspeaker,
// so a sentence takes as long to say as it would in the room.

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTextToSpeech>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "caller.h"
#include "up_down.h"
#include "window_driver.h"

using namespace driver;

namespace {

// What the server logged since the last mark, as a story of entries:
// "queued: TEXT" (a message arrived), "speaking: TEXT" (handed to the voice
// module), "cancel" (a client asked to stop), "end" (its sound was played to
// the end), "stopped" (its sound was cut).
class ServerLog {
 public:
  bool open(const QString& path) {
    file_.setFileName(path);
    return file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }
  void mark() {
    read();
    story_.clear();
  }
  QStringList story() {
    read();
    return story_;
  }
  // The texts of the entries of one kind ("queued", "speaking"), in order.
  QStringList texts(const QString& kind) {
    QStringList out;
    const QString prefix = kind + QStringLiteral(": ");
    for (const QString& entry : story())
      if (entry.startsWith(prefix)) out << entry.mid(prefix.size());
    return out;
  }
  // The texts said to their end.
  QStringList ended() {
    QStringList out;
    QString speaking;
    for (const QString& entry : story()) {
      if (entry.startsWith(QStringLiteral("speaking: "))) speaking = entry.mid(10);
      if (entry == QStringLiteral("end")) out << speaking;
    }
    return out;
  }
  // Nothing is being said: the last message to arrive was said to its end,
  // cut, or cancelled before it began, and so was every one before it.
  bool quiet() {
    const QStringList s = story();
    qsizetype last = -1;
    for (qsizetype i = 0; i < s.size(); ++i)
      if (s[i].startsWith(QStringLiteral("queued: "))) last = i;
    const qsizetype said = s.filter(QRegularExpression(QStringLiteral("^speaking: "))).size();
    if (said != s.count(QStringLiteral("end")) + s.count(QStringLiteral("stopped"))) return false;
    if (last < 0) return true;
    const QStringList after = s.mid(last + 1);
    return after.contains(QStringLiteral("speaking: ") + s[last].mid(8)) ||
           after.contains(QStringLiteral("cancel"));
  }

 private:
  void read() {
    pending_ += file_.readAll();
    const qsizetype end = pending_.lastIndexOf('\n');
    if (end < 0) return;
    for (const QByteArray& line : pending_.left(end).split('\n')) parse(QString::fromUtf8(line));
    pending_.remove(0, end + 1);
  }
  void parse(const QString& line) {
    static const QRegularExpression queued(
        QStringLiteral("Queueing message \\|(.*)\\| with priority \\d+$"));
    static const QRegularExpression speaking(
        QStringLiteral("Command sent to output module: \\|<speak>(.*)</speak>\\| \\(\\d+\\)$"));
    static const QRegularExpression mark(QStringLiteral("<mark name=\"[^\"]*\"/>"));
    if (const auto m = queued.match(line); m.hasMatch())
      story_ << QStringLiteral("queued: ") + m.captured(1);
    else if (const auto s = speaking.match(line); s.hasMatch())
      story_ << QStringLiteral("speaking: ") + s.captured(1).remove(mark);
    else if (line.contains(QStringLiteral("Cancel received from fd")))
      story_ << QStringLiteral("cancel");
    // The sound, not the synthesis: the module may be done while it plays.
    else if (line.endsWith(QStringLiteral("playback thread reporting end.")))
      story_ << QStringLiteral("end");
    else if (line.endsWith(QStringLiteral("speak_queue Stopping audio.")))
      story_ << QStringLiteral("stopped");
  }

  QFile file_;
  QByteArray pending_;
  QStringList story_;
};

// Keeps when a widget was first painted after this was made, on the clock given.
class PaintClock : public QObject {
 public:
  PaintClock(QWidget* widget, const QElapsedTimer& clock) : clock_(clock) {
    widget->installEventFilter(this);
  }
  qint64 paintedAt = -1;  // ns

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && paintedAt < 0) paintedAt = clock_.nsecsElapsed();
    return false;
  }

 private:
  const QElapsedTimer& clock_;
};

const QString kOn = QStringLiteral("Hlasatel zapnut.");
constexpr int kSpeechMs = 30000;  // the longest sentence here takes a few seconds

}  // namespace

class TestCallerSpeech : public QObject {
  Q_OBJECT

  std::unique_ptr<TMain> m;
  ServerLog log;
  QStringList spoken;      // as Caller::spoken told, in order
  QList<qint64> spokenAt;  // ns on clock
  QStringList shown;       // as Caller::stateShown told
  QElapsedTimer clock;

  terkolo::Caller& caller() { return m->caller(); }

  void key(Qt::Key k) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : m.get(), k);
  }

  // F8, then "Hlasatel zapnut." said to its end; what went wrong otherwise.
  QString turnOn() {
    key(Qt::Key_F8);
    const QString states =
        QStringLiteral("; the caller showed: ") + shown.join(QStringLiteral(" | "));
    if (!caller().isOn()) return QStringLiteral("F8 left the caller off") + states;
    if (!QTest::qWaitFor([this] { return log.ended().contains(kOn); }, kSpeechMs))
      return QStringLiteral("\"%1\" was not said to its end; the server heard: %2")
                 .arg(kOn, log.story().join(QStringLiteral(" | "))) +
             states;
    return {};
  }

  // Waits until the server has received every announcement handed over
  // since the mark (unless the window is gone, which drops what its voice had
  // not yet passed on), nothing is being said, and nothing more happens for
  // a while: a cancelled message may still be on its way to the voice module.
  bool waitQuiet(bool windowGone = false) {
    QStringList seen;
    QElapsedTimer still;
    still.start();
    return QTest::qWaitFor(
        [&] {
          const QStringList story = log.story();
          if (story != seen) {
            seen = story;
            still.restart();
          }
          if (!windowGone && log.texts(QStringLiteral("queued")).size() < spoken.size())
            return false;
          return log.quiet() && still.elapsed() >= 300;
        },
        kSpeechMs);
  }

  // Two players, A and B, in Klasická to 30 with three darts; the window
  // shows the first turn once this returns.
  void startGame() {
    addPlayer(*m, QStringLiteral("A"));
    addPlayer(*m, QStringLiteral("B"));
    for (int i = 0; i < 7; ++i) click(m->UpDown2->downArrow());
    QCOMPARE(m->Edit2->text(), QStringLiteral("30"));
    click(m->Button3);
    QCOMPARE(phase(*m), QStringLiteral("playing"));
  }

  // Waits until the caller has handed over n announcements in all.
  bool handedOver(int n) {
    return QTest::qWaitFor([this, n] { return spoken.size() >= n; }, kSpeechMs);
  }

  // The caller on, a new game's announcement said to its end, then turn 1
  // typed: the log and the texts handed over count from the turn.
  bool firstTurnTyped() {
    if (!turnOn().isEmpty()) return false;
    startGame();
    if (!handedOver(2) || !waitQuiet()) return false;
    log.mark();
    spoken.clear();
    return play(*m, QStringLiteral("10 10 5")).isEmpty();
  }

 private slots:
  void initTestCase() {
    const QString path = qEnvironmentVariable("TERKOLO_SPEECHD_LOG");
    QVERIFY2(!path.isEmpty() && qEnvironmentVariableIsSet("SPEECHD_ADDRESS"),
             "no speech server: run this test through tests/speech/speechd.sh");
    QVERIFY2(log.open(path), qPrintable(path));
    QVERIFY2(QTextToSpeech::availableEngines().contains(QStringLiteral("speechd")),
             "Qt's speech-dispatcher plugin is missing (qt6-speech-speechd-plugin)");
    clock.start();
  }

  void init() {
    QVERIFY(openWindow(m));
    spoken.clear();
    spokenAt.clear();
    shown.clear();
    connect(&caller(), &terkolo::Caller::spoken, this, [this](const QString& text) {
      spoken << text;
      spokenAt << clock.nsecsElapsed();
    });
    connect(&caller(), &terkolo::Caller::stateShown, this,
            [this](const QString& text) { shown << text; });
    log.mark();
  }

  void cleanup() {
    m.reset();
    // What the window left being said is over before the next test listens.
    QVERIFY(waitQuiet(true));
  }

  void f8_turns_it_on_and_it_says_so() {
    QVERIFY(!caller().isOn());
    QCOMPARE(turnOn(), QString());
    QCOMPARE(shown, QStringList({QStringLiteral("Hlasatel zapnut")}));
    QCOMPARE(spoken, QStringList({kOn}));
    QCOMPARE(log.texts(QStringLiteral("queued")), QStringList({kOn}));
    QCOMPARE(log.texts(QStringLiteral("speaking")), QStringList({kOn}));
    QCOMPARE(log.ended(), QStringList({kOn}));
  }

  // Each turn waited for, as a scorer does who listens: every announcement
  // reaches the server as the caller handed it over, in order; the last is
  // said to its end.
  void game_by_keys_is_announced_in_order() {
    QCOMPARE(turnOn(), QString());
    startGame();
    QVERIFY(handedOver(2));
    int expected = 2;
    // A 25, B 30 (placed first: the game is over for two players).
    for (const char* turn : {"10 10 5", "10 10 10"}) {
      QCOMPARE(play(*m, QString::fromLatin1(turn)), QString());
      QVERIFY2(handedOver(++expected), turn);
    }
    QCOMPARE(phase(*m), QStringLiteral("over"));
    QVERIFY(waitQuiet());
    QCOMPARE(spoken.size(), 4);
    QCOMPARE(log.texts(QStringLiteral("queued")), spoken);
    QCOMPARE(log.ended().last(), spoken.last());
    for (const QString& text : spoken) QVERIFY2(!text.trimmed().isEmpty(), "an empty announcement");
  }

  // Keys at a pace no scorer reaches, with speech running and announcements
  // handed over between them: each key's effect is there as soon as the key
  // is, and painted before the announcement it causes is handed over.
  void fast_scorer_is_never_kept_waiting() {
    QCOMPARE(turnOn(), QString());
    startGame();
    // A and B take turns of three darts; A reaches 30 in the fifth round,
    // which B ends.
    QStringList darts;
    for (int round = 0; round < 5; ++round)
      darts << "2"
            << "2"
            << "2"
            << "1"
            << "1"
            << "1";

    struct Turn {
      qint64 keyAt;
      std::unique_ptr<PaintClock> total;
    };
    std::vector<Turn> turns;
    qint64 worstGapNs = 0, worstKeyNs = 0;
    qint64 lastKeyEnd = -1;
    int next = 0;
    QString failure;
    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    pace.setInterval(20);
    // Between two keys the event loop runs on its own, painting and handing
    // announcements over as it would between a scorer's keys.
    connect(&pace, &QTimer::timeout, this, [&] {
      if (next >= darts.size() || !failure.isEmpty()) return pace.stop();
      const qint64 start = clock.nsecsElapsed();
      if (lastKeyEnd >= 0) worstGapNs = qMax(worstGapNs, start - lastKeyEnd);
      const int dart = next++;
      QLabel* total = m->sum((dart / 3) % 2 + 1);
      const QString before = total->text();
      auto painted = std::make_unique<PaintClock>(total, clock);
      QTest::keyClicks(m->Hod, darts[dart]);
      if (m->Hod->text() != darts[dart])
        failure = QStringLiteral("dart %1 not in the field").arg(dart);
      const qint64 keyAt = clock.nsecsElapsed();
      QTest::keyClick(m->Hod, Qt::Key_Return);
      lastKeyEnd = clock.nsecsElapsed();
      worstKeyNs = qMax(worstKeyNs, lastKeyEnd - keyAt);
      if (dart % 3 == 2) {
        // The total is there when the key has been handled, not later.
        if (total->text() == before) failure = QStringLiteral("dart %1: total unchanged").arg(dart);
        turns.push_back({keyAt, std::move(painted)});
      }
    });
    pace.start();
    QVERIFY(QTest::qWaitFor([&] { return !pace.isActive(); }, 60000));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(phase(*m), QStringLiteral("over"));
    QVERIFY(QTest::qWaitFor(
        [&] {
          return std::all_of(turns.begin(), turns.end(),
                             [](const Turn& t) { return t.total->paintedAt >= 0; });
        },
        5000));
    QVERIFY(waitQuiet());

    qint64 worstPaintNs = 0;
    for (const Turn& turn : turns)
      worstPaintNs = qMax(worstPaintNs, turn.total->paintedAt - turn.keyAt);
    qInfo(
        "%d turns; longest Enter %.1f ms, Enter to the total painted %.1f ms, between keys "
        "%.1f ms (20 ms asked)",
        static_cast<int>(turns.size()), worstKeyNs / 1e6, worstPaintNs / 1e6, worstGapNs / 1e6);
    // A sanity bound only, far above what was measured, for a loaded machine.
    QVERIFY2(worstPaintNs < 1'000'000'000 && worstGapNs < 1'000'000'000,
             "a key waited a second or more");

    // Each announcement of a turn was handed over after that turn's total was
    // painted. (The first two are "Hlasatel zapnut." and the new game.)
    QVERIFY(spoken.size() >= 3);
    for (int i = 2; i < spoken.size(); ++i) {
      const Turn* cause = nullptr;
      for (const Turn& turn : turns)
        if (turn.keyAt < spokenAt[i]) cause = &turn;
      QVERIFY2(cause, qPrintable(spoken[i]));
      QVERIFY2(cause->total->paintedAt < spokenAt[i], qPrintable(spoken[i]));
    }
    QCOMPARE(log.texts(QStringLiteral("queued")), spoken);
    QCOMPARE(log.ended().last(), spoken.last());
  }

  // Turn 1 is A's (10 10 5), turn 2 B's (1 1 1): how far turn 1's
  // announcement got when turn 2 was complete. Just handed over, it may still
  // wait at the server or have just begun.
  void newer_replaces_older_data() {
    QTest::addColumn<QString>("when");
    QTest::newRow("both in one pass of the event loop") << QStringLiteral("same pass");
    QTest::newRow("the older just handed over") << QStringLiteral("handed over");
    QTest::newRow("the older being said") << QStringLiteral("being said");
  }
  void newer_replaces_older() {
    QFETCH(QString, when);
    QVERIFY(firstTurnTyped());
    if (when != QLatin1String("same pass")) {
      QVERIFY(handedOver(1));
      if (when == QLatin1String("being said")) {
        QVERIFY(QTest::qWaitFor([this] { return log.texts("speaking").size() == 1; }, kSpeechMs));
        QTest::qWait(500);
        QVERIFY2(log.ended().isEmpty(),
                 qPrintable(QStringLiteral("turn 1's announcement was over too soon: ") +
                            log.story().join(QStringLiteral(" | "))));
      }
    }
    QCOMPARE(play(*m, QStringLiteral("1 1 1")), QString());
    QVERIFY(handedOver(when == QLatin1String("same pass") ? 1 : 2));
    const QString newer = spoken.last();
    QVERIFY(waitQuiet());

    QCOMPARE(log.texts(QStringLiteral("queued")), spoken);
    if (when == QLatin1String("same pass")) QCOMPARE(spoken.size(), 1);
    // Only the newer is said to its end; the older, if it was begun, is cut.
    QVERIFY2(
        log.ended() == QStringList({newer}),
        qPrintable(QStringLiteral("the server heard: ") + log.story().join(QStringLiteral(" | "))));
    if (when == QLatin1String("being said"))
      QVERIFY(log.story().contains(QStringLiteral("stopped")));
  }

  // F8 again while an announcement is being said: it stops, and the game
  // goes on unannounced.
  void f8_again_turns_it_off() {
    QCOMPARE(turnOn(), QString());
    startGame();
    QVERIFY(handedOver(2));
    QVERIFY(QTest::qWaitFor([this] { return log.texts("speaking").size() == 2; }, kSpeechMs));
    QTest::qWait(300);
    key(Qt::Key_F8);
    QVERIFY(!caller().isOn());
    QCOMPARE(shown.last(), QStringLiteral("Hlasatel vypnut"));
    QVERIFY(waitQuiet());
    QCOMPARE(log.ended(), QStringList({kOn}));  // the new game's announcement was cut
    QVERIFY(log.story().contains(QStringLiteral("stopped")));

    log.mark();
    QCOMPARE(play(*m, QStringLiteral("10 10 5 10 10 10")), QString());
    QCOMPARE(phase(*m), QStringLiteral("over"));
    QTest::qWait(1000);
    QCOMPARE(spoken.size(), 2);
    QCOMPARE(log.texts(QStringLiteral("queued")), QStringList());
  }

  // Reset ends the game: what is being said stops, what was about to be
  // handed over never is; the caller stays on for the next game.
  void reset_silences_it_data() {
    QTest::addColumn<bool>("waitForSpeech");
    QTest::newRow("while the turn is being announced") << true;
    QTest::newRow("before the turn's announcement is handed over") << false;
  }
  void reset_silences_it() {
    QFETCH(bool, waitForSpeech);
    QVERIFY(firstTurnTyped());
    if (waitForSpeech) {
      QVERIFY(QTest::qWaitFor([this] { return log.texts("speaking").size() == 1; }, kSpeechMs));
      QTest::qWait(300);
    }
    click(m->Button4);
    QCOMPARE(phase(*m), QStringLiteral("setup"));
    QTest::qWait(1000);
    QVERIFY(waitQuiet());
    QCOMPARE(spoken.size(), waitForSpeech ? 1 : 0);
    QCOMPARE(log.texts(QStringLiteral("queued")), spoken);
    QCOMPARE(log.ended(), QStringList());
    if (waitForSpeech) QVERIFY(log.story().contains(QStringLiteral("stopped")));

    QVERIFY(caller().isOn());
    click(m->Button3);
    QVERIFY(handedOver(spoken.size() + 1));
    QVERIFY(QTest::qWaitFor([this] { return log.ended().size() == 1; }, kSpeechMs));
    QCOMPARE(log.ended(), QStringList({spoken.last()}));
  }
};

QTEST_MAIN(TestCallerSpeech)
#include "test_caller_speech.moc"
