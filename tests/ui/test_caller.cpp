// SPDX-License-Identifier: GPL-3.0-or-later
// The caller in the window, with a voice that records what it is asked to say.
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "caller.h"
#include "caller_notice.h"
#include "game.h"
#include "voice.h"
#include "window_driver.h"

namespace {

// Filled on the voice's own thread, read on the window's.
struct Heard {
  mutable QMutex mutex;
  QStringList said;
  int stops = 0;
  std::function<void()> broken;

  QStringList saidSoFar() const {
    QMutexLocker lock(&mutex);
    return said;
  }
  int stopsSoFar() const {
    QMutexLocker lock(&mutex);
    return stops;
  }
  void clear() {
    QMutexLocker lock(&mutex);
    said.clear();
    stops = 0;
    broken = nullptr;
  }
};

class RecordingVoice : public terkolo::Voice {
 public:
  RecordingVoice(Heard& heard, Status status) : heard_(heard), status_(status) {}
  Status status() const override { return status_; }
  void say(const QString& text) override {
    QMutexLocker lock(&heard_.mutex);
    heard_.said << text;
  }
  void stop() override {
    QMutexLocker lock(&heard_.mutex);
    ++heard_.stops;
  }

 private:
  Heard& heard_;
  Status status_;
};

// Counts the paints of the widget it watches.
struct PaintCount : QObject {
  int count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

}  // namespace

class TestCaller : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TMain> m;
  Heard heard;

  void useVoice(terkolo::Voice::Status status) {
    m->caller().setVoiceFactory([this, status](std::function<void()> broken) {
      QMutexLocker lock(&heard.mutex);
      heard.broken = std::move(broken);
      return std::make_unique<RecordingVoice>(heard, status);
    });
  }
  QString notice() const {
    const auto* n = m->findChild<terkolo::CallerNotice*>(QStringLiteral("CallerNotice"));
    return n && n->isVisible() ? n->text() : QString();
  }
  void startAutomat(const QString& players) {
    driver::click(m->RadioButton2);
    for (const QString& p : players.split(QLatin1Char(' '))) driver::addPlayer(*m, p);
    driver::click(m->Button3);
  }

 private slots:
  void init() {
    heard.clear();
    QVERIFY(driver::openWindow(m));
    useVoice(terkolo::Voice::Status::Ready);
  }
  void cleanup() { m.reset(); }

  void offByDefaultAndSilent() {
    startAutomat(QStringLiteral("PN KL"));
    QCOMPARE(driver::play(*m, QStringLiteral("20 20 20")), QString());
    QCoreApplication::processEvents();
    QVERIFY(!m->caller().isOn());
    QVERIFY(heard.saidSoFar().isEmpty());
    QCOMPARE(notice(), QString());
  }

  // F8 from the throw field: the dart's path is untouched, the caller is on.
  void f8TogglesFromAnyControl() {
    startAutomat(QStringLiteral("PN KL"));
    QTest::keyClicks(m->Hod, QStringLiteral("2"));
    QTest::keyClick(m->Hod, Qt::Key_F8);
    QVERIFY(m->caller().isOn());
    QCOMPARE(m->Hod->text(), QStringLiteral("2"));
    QCOMPARE(notice(), QStringLiteral("Hlasatel zapnut"));
    QTRY_COMPARE(heard.saidSoFar(), QStringList{QStringLiteral("Hlasatel zapnut.")});
    QTest::keyClick(m->Hod, Qt::Key_F8);
    QVERIFY(!m->caller().isOn());
    QCOMPARE(notice(), QStringLiteral("Hlasatel vypnut"));
    QTRY_VERIFY(heard.stopsSoFar() > 0);
    QTest::keyClick(m->Edit3, Qt::Key_F8);  // hidden now, but the window's key
    QVERIFY(m->caller().isOn());
  }

  // Spoken only once the window has painted what the key did; of several
  // announcements made before then, only the newest.
  void speaksAfterPaintAndOnlyTheNewest() {
    m->caller().setOn(true);
    QTRY_COMPARE(heard.saidSoFar().size(), 1);
    startAutomat(QStringLiteral("PN KL"));
    QTRY_COMPARE(heard.saidSoFar().size(), 2);
    QCOMPARE(heard.saidSoFar().last(),
             QStringLiteral("Nová hra: automat, dvě stě bodů. Hází pé en."));

    QSignalSpy spoken(&m->caller(), &terkolo::Caller::spoken);
    PaintCount painted;
    m->sum(1)->installEventFilter(&painted);
    bool paintedFirst = false;
    connect(&m->caller(), &terkolo::Caller::spoken, this,
            [&] { paintedFirst = painted.count > 0; });
    // Two whole turns typed before the event loop runs again.
    for (const char* value : {"60", "0", "0", "5", "0", "0"}) {
      m->Hod->setText(QString::fromLatin1(value));
      m->game().HodKeyDown(13);
    }
    QTRY_COMPARE(spoken.size(), 1);
    QVERIFY(paintedFirst);
    QTRY_COMPARE(heard.saidSoFar().size(), 3);
    QCOMPARE(heard.saidSoFar().last(),
             QStringLiteral("Pět bodů. Zbývá sto devadesát pět. Hází pé en."));
  }

  void resetAndCloseSilence() {
    m->caller().setOn(true);
    QTRY_COMPARE(heard.saidSoFar().size(), 1);
    startAutomat(QStringLiteral("A B"));
    QTRY_COMPARE(heard.saidSoFar().size(), 2);
    const int stops = heard.stopsSoFar();
    driver::click(m->Button4);
    QTRY_COMPARE(heard.stopsSoFar(), stops + 1);
    m->close();
    QTRY_COMPARE(heard.stopsSoFar(), stops + 2);
  }

  // No speech, no Czech voice, or speech that breaks: said once where the
  // state shows, the caller goes off, and the game plays on.
  void failuresAreShownOnceAndTheGameGoesOn_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("breaks");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no engine") << int(terkolo::Voice::Status::NoEngine) << false
                               << QStringLiteral("Hlasatel nemluví: v systému chybí řeč");
    QTest::newRow("no Czech voice") << int(terkolo::Voice::Status::NoCzechVoice) << false
                                    << QStringLiteral("Hlasatel nemluví: chybí český hlas");
    QTest::newRow("breaks later") << int(terkolo::Voice::Status::Ready) << true
                                  << QStringLiteral("Hlasatel nemluví: řeč selhala");
  }
  void failuresAreShownOnceAndTheGameGoesOn() {
    QFETCH(int, status);
    QFETCH(bool, breaks);
    QFETCH(QString, shown);
    useVoice(static_cast<terkolo::Voice::Status>(status));
    QSignalSpy states(&m->caller(), &terkolo::Caller::stateShown);
    startAutomat(QStringLiteral("A B"));
    QTest::keyClick(m->Hod, Qt::Key_F8);
    QTRY_VERIFY(breaks ? heard.saidSoFar().size() == 1 : !m->caller().isOn());
    if (breaks) {
      heard.broken();
      QTRY_VERIFY(!m->caller().isOn());
    }
    QCOMPARE(notice(), shown);
    QCOMPARE(states.size(), 2);  // on, then why not
    QCOMPARE(driver::play(*m, QStringLiteral("20 20 20")), QString());
    QCOMPARE(m->sum(1)->text(), QStringLiteral("140"));
    QCOMPARE(m->findChildren<QMessageBox*>().size(), 0);
  }

  // A voice that never finishes starting holds up no key, and is given up.
  void stuckVoiceNeverHoldsTheWindow() {
    // Shared with the voice's thread, which may still be leaving acquire()
    // when this test has returned.
    auto release = std::make_shared<QSemaphore>();
    m->caller().setVoiceFactory([release, this](std::function<void()>) {
      release->acquire();
      return std::make_unique<RecordingVoice>(heard, terkolo::Voice::Status::Ready);
    });
    constexpr int kStartMs = 2000;
    m->caller().setStartTimeout(kStartMs);
    startAutomat(QStringLiteral("A B"));
    QTest::keyClick(m->Hod, Qt::Key_F8);
    QTest::qWait(100);  // the voice's thread is now stuck in its start
    QCOMPARE(driver::play(*m, QStringLiteral("20 20 20 5 5 5")), QString());
    QCOMPARE(m->sum(1)->text(), QStringLiteral("140"));
    QCOMPARE(m->sum(2)->text(), QStringLiteral("185"));
    QTRY_COMPARE_WITH_TIMEOUT(notice(), QStringLiteral("Hlasatel nemluví: řeč neodpovídá"),
                              kStartMs + 2000);
    QVERIFY(!m->caller().isOn());
    release->release();
  }

  // A notice over the window comes and goes; the window's controls stay.
  void noticeLeavesTheWindowAsItWas() {
    const QImage before = m->grab().toImage();
    m->caller().setOn(true);
    QVERIFY(!notice().isEmpty());
    QVERIFY(m->rect().contains(m->findChild<terkolo::CallerNotice*>()->geometry()));
    QTRY_COMPARE_WITH_TIMEOUT(notice(), QString(), terkolo::CallerNotice::kShownMs + 2000);
    QCOMPARE(m->grab().toImage(), before);
  }
};

QTEST_MAIN(TestCaller)
#include "test_caller.moc"
