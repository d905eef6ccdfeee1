// SPDX-License-Identifier: GPL-3.0-or-later
// Full screen's phases, told what window systems report in the orders they
// report it: X11, Wayland before and after Qt 6.9, window managers that
// leave on their own, screens that change or go.

#include <QtTest>

#include "full_screen_mode.h"

using terkolo::FullScreenMode;
using Phase = FullScreenMode::Phase;

namespace {

// What was done to the window, in order; painting held or not at the end.
class Recorder : public FullScreenMode::Actions {
 public:
  // Each call is appended at the moment it is made, so the joined list checks order and repetition
  // as well as content. An extra or missing action fails a row just as a wrong size does.
  QStringList done;
  // Kept as a state, not logged in done: the tests see only whether painting is held once the last
  // report has been played, not how often it was held and resumed.
  bool held = false;

  void fit(QSize d) override { done << QStringLiteral("fit %1x%2").arg(d.width()).arg(d.height()); }
  // Logged under a different word than fit(), so a row can tell a picture fitted to the screen's
  // size from one fitted to the size the window was given.
  void fitGranted(QSize d) override {
    done << QStringLiteral("granted %1x%2").arg(d.width()).arg(d.height());
  }
  void unfit() override { done << QStringLiteral("unfit"); }
  void releaseScreen() override { done << QStringLiteral("release"); }
  void showFullScreen() override { done << QStringLiteral("full"); }
  void showNormal() override { done << QStringLiteral("normal"); }
  void askFullScreenAgain() override { done << QStringLiteral("again"); }
  void askForLayoutSize() override { done << QStringLiteral("layout size"); }
  void returnToPlace() override { done << QStringLiteral("place"); }
  void holdPainting() override { held = true; }
  void resumePainting() override { held = false; }
  void leaveSoon() override { done << QStringLiteral("leave soon"); }
  void announceActive(bool active) override { done << (active ? "on" : "off"); }
};

constexpr QSize kLayout(736, 344);
constexpr QSize kScreen(1920, 1080);
// Window sizes are logical and fits are in device pixels: 1920 / 2.5 = 768 and 1080 / 2.5 = 432.
constexpr QSize kLogical(768, 432);  // the screen at 2.5
constexpr QSize kGranted(1920, 1040);
// The same 2.5 applied to kGranted: 1040 / 2.5 = 416, so this window is as wide as the screen but
// 16 logical pixels short of its height.
constexpr QSize kGrantedLogical(768, 416);

// One report, written as the window system would make it.
struct Report {
  enum Kind { Enter, Leave, State, Size, LeftFull, Placed, Screen, OtherScreen, Removed };
  Kind kind = Enter;
  bool full = false;
  // Which of these count depends on kind. For Screen and OtherScreen, size carries the screen's
  // device size; for State, Size and Placed it is the window's. Fields a kind does not use stay
  // empty.
  QSize size, granted, screen;
};

Report make(Report::Kind kind, bool full = false, QSize size = {}, QSize granted = {},
            QSize screen = {}) {
  Report r;
  r.kind = kind;
  r.full = full;
  r.size = size;
  r.granted = granted;
  r.screen = screen;
  return r;
}

Report enter() { return make(Report::Enter); }
Report leave() { return make(Report::Leave); }
Report state(bool full, QSize size) { return make(Report::State, full, size); }
// The screen defaults to kLogical, the screen at 2.5. A row that changes the resolution has to
// pass the new logical screen too, or the window would be measured against the old one.
Report size(QSize size, QSize granted, QSize screen = kLogical) {
  return make(Report::Size, false, size, granted, screen);
}
Report leftFull() { return make(Report::LeftFull); }
Report placed(QSize size) { return make(Report::Placed, false, size); }
Report screen(QSize device) { return make(Report::Screen, false, device); }
Report otherScreen(QSize device) { return make(Report::OtherScreen, false, device); }
Report removed() { return make(Report::Removed); }

// Turns one report into one call on the mode. The switch has no default, so a compiler that checks
// enum switches can point out a new Kind not handled here.
void play(FullScreenMode& mode, const Report& r) {
  switch (r.kind) {
    case Report::Enter:
      return mode.enter(kScreen);
    case Report::Leave:
      return mode.leave();
    case Report::State:
      return mode.stateReported(r.full, r.size);
    case Report::Size:
      return mode.sizeReported(r.size, r.granted, r.screen);
    case Report::LeftFull:
      return mode.windowLeftFullScreen();
    case Report::Placed:
      return mode.windowPlaced(r.size);
    case Report::Screen:
      return mode.screenChanged(r.size, true);
    case Report::OtherScreen:
      return mode.screenChanged(r.size, false);
    case Report::Removed:
      return mode.screenRemoved();
  }
}

}  // namespace

// Test columns travel through QVariant, which needs both types declared as metatypes. The macro
// has to stand at global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(QList<Report>)
Q_DECLARE_METATYPE(Phase)

class TestFullScreenMode : public QObject {
  Q_OBJECT

 private slots:
  void reports_data() {
    QTest::addColumn<bool>("granted");
    QTest::addColumn<QList<Report>>("reports");
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<bool>("held");
    QTest::addColumn<QString>("done");

    // The actions shared by all rows. "on" already belongs to them, because it is announced on
    // entering, before any report has confirmed full screen.
    const QString entered = QStringLiteral("fit 1920x1080, full, on");
    // The state arrives while the window still has the layout's size, and 1000x500 is only a step
    // on the way. The phase becomes Full, with painting resumed, once 768x432 matches the screen.
    QTest::newRow("X11: state, then sizes on the way")
        << false
        << QList{enter(), state(true, kLayout), size(QSize(1000, 500), QSize(1000, 500)),
                 size(kLogical, kScreen)}
        << Phase::Full << false << entered;
    // No leave() is played here: leftFull() alone brings the same unfit, normal, off. Painting
    // stays held, since no report has yet given the window its layout size back.
    QTest::newRow("the window system's own leave")
        << false << QList{enter(), state(true, kLayout), size(kLogical, kScreen), leftFull()}
        << Phase::Leaving << true << entered + QStringLiteral(", unfit, normal, off");
    // Here leftFull() comes both before and after the state, but no size report ever follows. The
    // mode is therefore still Entering and neither report may undo the entry.
    QTest::newRow("states on the way in are no leave")
        << false << QList{enter(), leftFull(), state(true, kLayout), leftFull()} << Phase::Entering
        << true << entered;
    QTest::newRow("Wayland, Qt 6.8: the state, then a size of its own")
        << true << QList{enter(), state(true, kLayout), size(kGrantedLogical, kGranted)}
        << Phase::Full << false << entered + QStringLiteral(", granted 1920x1040");
    // The mirror image of the row before: the size comes ahead of the state that explains it. Both
    // orders must end in the same phase with a single granted fit.
    QTest::newRow("Wayland, Qt 6.9: a size of its own, then the state")
        << true << QList{enter(), size(kGrantedLogical, kGranted), state(true, kGrantedLogical)}
        << Phase::Full << false << entered + QStringLiteral(", granted 1920x1040");
    QTest::newRow("Wayland, Qt 6.9: then its own leave")
        << true
        << QList{enter(), size(kGrantedLogical, kGranted), state(true, kGrantedLogical), leftFull()}
        << Phase::Leaving << true
        << entered + QStringLiteral(", granted 1920x1040, unfit, normal, off");
    // The size given equals the one already fitted on entering, so no granted fit is expected,
    // even with granted set to true.
    QTest::newRow("Wayland, Qt 6.9: the screen's own size")
        << true << QList{enter(), size(kLogical, kScreen), state(true, kLogical)} << Phase::Full
        << false << entered;
    // The new screen is at scale 2: 1280 / 640 = 2. The picture is refitted in device pixels and
    // full screen asked for again; the matching size report then ends the refit.
    QTest::newRow("the screen's resolution changes")
        << false
        << QList{enter(), state(true, kLayout), size(kLogical, kScreen), screen(QSize(1280, 720)),
                 size(QSize(640, 360), QSize(1280, 720), QSize(640, 360))}
        << Phase::Full << false << entered + QStringLiteral(", fit 1280x720, again");
    QTest::newRow("the same screen at the same size is no change")
        << false << QList{enter(), state(true, kLayout), size(kLogical, kScreen), screen(kScreen)}
        << Phase::Full << false << entered;
    // Equal size is not enough to skip the refit when the screen itself is another one. No size
    // report follows, so the row ends in Refitting with painting held.
    QTest::newRow("another screen of the same size")
        << false
        << QList{enter(), state(true, kLayout), size(kLogical, kScreen), otherScreen(kScreen)}
        << Phase::Refitting << true << entered + QStringLiteral(", fit 1920x1080, again");
    // After removal the later screen and size reports must add nothing to the log. "leave soon" is
    // only a request, so the phase stays Orphaned until leave() is called, as the next row does.
    QTest::newRow("its screen goes: never fitted to the one it moves to")
        << false
        << QList{enter(),   state(true, kLayout),          size(kLogical, kScreen),
                 removed(), otherScreen(QSize(1280, 720)), size(QSize(1280, 720), QSize(1280, 720))}
        << Phase::Orphaned << false << entered + QStringLiteral(", release, leave soon");
    QTest::newRow("its screen goes, then it leaves")
        << false << QList{enter(),
                          state(true, kLayout),
                          size(kLogical, kScreen),
                          removed(),
                          leave(),
                          otherScreen(QSize(1280, 720)),
                          state(false, kLayout),
                          size(kLayout, kLayout)}
        << Phase::Normal << false
        << entered + QStringLiteral(", release, leave soon, unfit, normal, off");
    // Two placements are reported, the first at 1920x1080 while the window is still large, yet a
    // single "place" is expected.
    QTest::newRow("leaving: placed once at the layout's size")
        << false
        << QList{enter(),
                 state(true, kLayout),
                 size(kLogical, kScreen),
                 leave(),
                 placed(QSize(1920, 1080)),
                 state(false, kLogical),
                 size(kLayout, kLayout),
                 placed(kLayout)}
        << Phase::Normal << false << entered + QStringLiteral(", unfit, normal, off, place");
    // The window comes back at 1000x600 instead of 736x344, so the layout's size is requested. It
    // is expected once, though both the state and the size report carry the wrong size.
    QTest::newRow("leaving on Wayland: the layout's size asked for once more")
        << true
        << QList{enter(),
                 state(true, kLayout),
                 size(kLogical, kScreen),
                 leave(),
                 state(false, QSize(1000, 600)),
                 size(QSize(1000, 600), QSize(1000, 600)),
                 size(kLayout, kLayout)}
        << Phase::Normal << false << entered + QStringLiteral(", unfit, normal, off, layout size");
  }

  void reports() {
    QFETCH(bool, granted);
    QFETCH(QList<Report>, reports);
    Recorder recorder;
    // The recorder is declared first so that it outlives the mode that calls it. Both are new for
    // every row, so no phase or log carries over.
    FullScreenMode mode(recorder, kLayout, granted);
    for (const Report& report : reports) play(mode, report);
    // QTEST compares with the column of that name and ends the row at the first mismatch, so a
    // wrong phase hides any difference in the log.
    QTEST(mode.phase(), "phase");
    QTEST(recorder.held, "held");
    QTEST(recorder.done.join(QStringLiteral(", ")), "done");
  }

  // Asked twice, it enters and leaves once.
  void asked_twice() {
    Recorder recorder;
    FullScreenMode mode(recorder, kLayout, false);
    mode.enter(kScreen);
    // No report has come in between, so this second request meets a mode that is still entering.
    // The leave() below likewise has to work before full screen was ever confirmed.
    mode.enter(kScreen);
    mode.leave();
    mode.leave();
    QCOMPARE(recorder.done.join(QStringLiteral(", ")),
             QStringLiteral("fit 1920x1080, full, on, unfit, normal, off"));
  }
};

// A core application is enough: the mode acts only through the recorder, so no window or display
// is needed.
QTEST_GUILESS_MAIN(TestFullScreenMode)
#include "test_full_screen_mode.moc"
