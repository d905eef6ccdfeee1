// SPDX-License-Identifier: GPL-3.0-or-later
// The window shown full screen: the layout scaled by the screen's factor and
// centred, drawn as Qt draws the normal window at that factor, and the game
// played through it as through the normal window.

#include <qpa/qplatformnativeinterface.h>

#include <QAccessible>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QPaintEvent>
#include <QPainter>
#include <QProcess>
#include <QResizeEvent>
#include <QScreen>
#include <QStyleOptionHeader>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>

#include "full_screen.h"
#include "game.h"
#include "own_look.h"
#include "scenes.h"
#include "up_down.h"
#include "window_driver.h"

using namespace driver;
using terkolo::FullScreen;

namespace {

// The screens of the offscreen platform, replaced while the program runs.
void setScreens(const QJsonArray& screens) {
  using Set = void (*)(const QJsonObject&, QPlatformNativeInterface*);
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  auto set = reinterpret_cast<Set>(native->nativeResourceForIntegration("setConfiguration"));
  QVERIFY2(set, "the offscreen platform cannot change its screens");
  set(QJsonObject{{"screens", screens}}, native);
}

QJsonObject screen(const char* name, QRect geometry, int dpi = 96) {
  return {{"name", name},
          {"x", geometry.x()},
          {"y", geometry.y()},
          {"width", geometry.width()},
          {"height", geometry.height()},
          {"logicalDpi", dpi},
          {"logicalBaseDpi", 96},
          {"dpr", 1}};
}

// How many pixels differ by more than tolerance in a channel; where they do,
// both pictures are kept for a look.
int differences(const QImage& a, const QImage& b, const QString& keepAs, int tolerance = 0) {
  if (a.size() != b.size()) return -1;
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  QImage marked =
      y.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    auto* mark = reinterpret_cast<QRgb*>(marked.scanLine(row));
    for (int col = 0; col < x.width(); ++col)
      if (qAbs(qRed(p[col]) - qRed(q[col])) > tolerance ||
          qAbs(qGreen(p[col]) - qGreen(q[col])) > tolerance ||
          qAbs(qBlue(p[col]) - qBlue(q[col])) > tolerance) {
        ++count;
        mark[col] = qRgb(255, 0, 0);
      }
  }
  if (count) {
    x.save(keepAs + QStringLiteral("-full-screen.png"));
    y.save(keepAs + QStringLiteral("-scaled.png"));
    marked.save(keepAs + QStringLiteral("-differences.png"));
  }
  return count;
}

// The paints of a window: at what size, and what size the window system had
// given it by then. A widget takes a size asked for at once; the window
// manager gives it later.
class PaintLog : public QObject {
 public:
  struct Paint {
    QSize size, given;
  };
  QList<Paint> paints;

  explicit PaintLog(QWidget* window) : window_(window), given_(window->size()) {
    window->installEventFilter(this);
    window->windowHandle()->installEventFilter(this);
  }

  // Waits until everything asked for so far is painted: a pixel asked for
  // now is painted after it, or with it.
  bool flush() {
    marked_ = false;
    window_->update(kMarker);
    return QTest::qWaitFor([this] { return marked_; }, 10000);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_->windowHandle() && event->type() == QEvent::Resize &&
        event->spontaneous())
      given_ = static_cast<QResizeEvent*>(event)->size();
    if (watched == window_ && event->type() == QEvent::Paint) {
      const QRect painted = static_cast<QPaintEvent*>(event)->rect();
      marked_ = marked_ || painted.contains(kMarker);
      if (painted != kMarker) paints << Paint{window_->size(), given_};
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static constexpr QRect kMarker{0, 0, 1, 1};
  QWidget* window_;
  QSize given_;
  bool marked_ = false;
};

// Painted at that size only, and only once the window system had given it.
bool paintedOnlyAt(const QList<PaintLog::Paint>& paints, QSize size) {
  const bool once = QGuiApplication::platformName() != QLatin1String("windows");
  return !paints.isEmpty() && (!once || paints.size() == 1) &&
         std::all_of(paints.begin(), paints.end(), [size](const PaintLog::Paint& p) {
           return p.size == size && p.given == size;
         });
}

QString describe(const QList<PaintLog::Paint>& paints) {
  QStringList out;
  for (const PaintLog::Paint& p : paints)
    out << QStringLiteral("%1x%2 (given %3x%4)")
               .arg(p.size.width())
               .arg(p.size.height())
               .arg(p.given.width())
               .arg(p.given.height());
  return QStringLiteral("painted at ") + out.join(QStringLiteral(", "));
}

}  // namespace

class TestFullScreen : public QObject {
  Q_OBJECT

  std::unique_ptr<TMain> m;

  QSize deviceScreen() const { return m->screen()->size() * m->screen()->devicePixelRatio(); }

  // A second screen of that size right of the first; where it lies.
  static QRect secondScreen(QRect first, QSize size) {
    const QRect second(QPoint(first.right() + 1, 0), size);
    setScreens({screen("first", first), screen("second", second)});
    return QTest::qWaitFor([] { return QGuiApplication::screens().size() == 2; }) ? second
                                                                                  : QRect();
  }

  // The window taken to the screen at second and shown full screen there.
  void fullScreenOn(QRect second) {
    m->move(second.topLeft() + QPoint(40, 40));
    QTRY_COMPARE(m->screen()->geometry().topLeft(), second.topLeft());
    QTest::keyClick(m->Hod, Qt::Key_F11);
    QVERIFY(m->isFullScreen());
    QTRY_COMPARE(m->geometry(), m->screen()->geometry());
  }

 private slots:
  void initTestCase() { terkolo::useOwnLook(); }
  void init() { QVERIFY(openWindow(m)); }
  void cleanup() { m.reset(); }

  void factor_and_place_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<qreal>("factor");
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 2.5 << QPoint(16, 44);
    QTest::newRow("3840x2160") << QSize(3840, 2160) << 5.125 << QPoint(8, 40);
    QTest::newRow("1280x720") << QSize(1280, 720) << 1.625 << QPoint(24, 48);
    QTest::newRow("1366x768") << QSize(1366, 768) << 1.75 << QPoint(24, 48);
    QTest::newRow("exactly the layout") << QSize(736, 344) << 1.0 << QPoint(0, 0);
    QTest::newRow("portrait") << QSize(1080, 1920) << 1.375 << QPoint(24, 528);
    QTest::newRow("smaller than the layout") << QSize(700, 300) << 0.75 << QPoint(100, 28);
    QTest::newRow("tiny") << QSize(50, 40) << 0.125 << QPoint(0, 0);
  }

  // The layout's edges fall on whole device pixels.
  void factor_and_place() {
    QFETCH(QSize, screen);
    QFETCH(qreal, factor);
    QFETCH(QPoint, offset);
    QCOMPARE(FullScreen::factor(screen, kLayout), factor);
    const QPoint at = FullScreen::offset(screen, kLayout, factor);
    QCOMPARE(at, offset);
    for (qreal edge :
         {at.x() * factor, at.y() * factor, kLayout.width() * factor, kLayout.height() * factor})
      QCOMPARE(edge, std::round(edge));
  }

  void header_alike_wherever_it_lies_data() {
    QTest::addColumn<QSize>("screen");
    for (QSize screen : {QSize(1920, 1080), QSize(3840, 2160), QSize(1280, 720), QSize(1366, 768),
                         QSize(1080, 1920)})
      QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height())))
          << screen;
  }

  // A header section of the score table, drawn by the application's style at
  // the screen's factor where the normal window has it and where full screen
  // moves it: the same pixels, at every height a section may have.
  void header_alike_wherever_it_lies() {
    QFETCH(QSize, screen);
    const qreal factor = FullScreen::factor(screen, kLayout);
    const QPoint offset = FullScreen::offset(screen, kLayout, factor);
    const QPoint place = m->List->horizontalHeader()->mapTo(m.get(), QPoint());
    const auto draw = [&](QPoint at, QSize section) {
      QImage image((kLayout + QSize(at.x(), at.y())) * factor, QImage::Format_RGB32);
      image.setDevicePixelRatio(factor);
      image.fill(Qt::white);
      QPainter painter(&image);
      painter.translate(at + place);
      QStyleOptionHeader option;
      option.initFrom(m->List->horizontalHeader());
      option.rect = QRect(QPoint(), section);
      option.position = QStyleOptionHeader::Middle;
      QApplication::style()->drawControl(QStyle::CE_HeaderSection, &option, &painter,
                                         m->List->horizontalHeader());
      painter.end();
      return image.copy(QRect((at + place) * factor, section * factor));
    };
    for (int height = 12; height <= 40; ++height) {
      const QSize section(37, height);
      const QString name = QStringLiteral("header-%1").arg(height);
      QCOMPARE(differences(draw(offset, section), draw(QPoint(), section), name), 0);
    }
  }

  void scenes_match_the_scaled_window_data() {
    QTest::addColumn<QString>("scene");
    for (const char* scene : {"setup", "playing", "over", "box"})
      QTest::newRow(scene) << QString::fromLatin1(scene);
  }

  // The same scene drawn full screen and by the normal window under
  // QT_SCALE_FACTOR at the same factor, in another run of this program.
  void scenes_match_the_scaled_window() {
    QFETCH(QString, scene);
    const qreal factor = FullScreen::factor(deviceScreen(), kLayout);
    // The reference's factor on top of the screen's own (Windows' scaling).
    const qreal own = m->devicePixelRatioF();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess reference;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(factor / own, 'g', 17));
    env.insert(QStringLiteral("TERKOLO_SCENE"), scene);
    env.insert(QStringLiteral("TERKOLO_SCENE_FILE"), dir.filePath(QStringLiteral("scaled.png")));
    reference.setProcessEnvironment(env);
    reference.setProcessChannelMode(QProcess::ForwardedChannels);
    reference.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(reference.waitForFinished(120000));
    QCOMPARE(reference.exitCode(), 0);

    m->fullScreen().enter();
    QTRY_COMPARE(m->geometry(), m->screen()->geometry());
    QCOMPARE(m->devicePixelRatioF(), factor);
    QCOMPARE(stage(*m, scene), QString());  // played on the full screen
    QPoint boxOff;
    const QImage shot = grabScene(*m, scene, true, &boxOff);
    // The box stands in the middle of the window, up to the 10 by 40 pixels
    // Qt leaves for a frame it cannot see offscreen.
    QVERIFY2(qAbs(boxOff.x()) <= 12 && qAbs(boxOff.y()) <= 42,
             qPrintable(QStringLiteral("%1, %2").arg(boxOff.x()).arg(boxOff.y())));
    const QImage scaled(dir.filePath(QStringLiteral("scaled.png")));
    QVERIFY(!shot.isNull() && !scaled.isNull());
    // Windows' font engine draws the outlines of the large signature with
    // edge pixels one level of 255 apart; everywhere else, every pixel agrees.
    const int tolerance = QGuiApplication::platformName() == QLatin1String("windows") ? 1 : 0;
    QCOMPARE(differences(shot, scaled, QStringLiteral("full-screen-") + scene, tolerance), 0);
  }

  // F11 in the middle of a turn and Esc after it: the same darts, field and
  // focus, and the window back where it was.
  void toggling_keeps_the_turn() {
    for (const char* name : {"A", "B"}) addPlayer(*m, QLatin1String(name));
    click(m->RadioButton2);
    click(m->Button3);
    QCOMPARE(play(*m, QStringLiteral("20 F3")), QString());
    QTest::keyClicks(m->Hod, QStringLiteral("1"));
    const auto state = [this] {
      return QStringList{table(*m),      totals(*m), m->SeznamHodu->text(), m->NasobekLabel->text(),
                         m->Hod->text(), phase(*m)};
    };
    const QStringList before = state();
    const QRect place = m->geometry();
    const qreal ratio = m->devicePixelRatioF();

    QTest::keyClick(m->Hod, Qt::Key_F11);
    QVERIFY(m->isFullScreen());
    QTRY_COMPARE(m->geometry(), m->screen()->geometry());
    QCOMPARE(m->devicePixelRatioF(), FullScreen::factor(deviceScreen(), kLayout));
    QCOMPARE(state(), before);
    QCOMPARE(QApplication::focusWidget(), m->Hod);
    // Screen readers: every control keeps its name and is where it is drawn.
    bool fieldRead = false;
    for (QWidget* control : m->findChildren<QWidget*>()) {
      QAccessibleInterface* item = QAccessible::queryAccessibleInterface(control);
      if (!control->isVisible() || control->accessibleName().isEmpty() || !item) continue;
      QCOMPARE(item->text(QAccessible::Name), control->accessibleName());
      QCOMPARE(item->rect(), QRect(control->mapToGlobal(QPoint()), control->size()));
      QVERIFY(m->screen()->geometry().contains(item->rect()));
      fieldRead = fieldRead || control == m->Hod;
    }
    QVERIFY(fieldRead);

    QTest::keyClick(m->Hod, Qt::Key_Escape);
    QVERIFY(!m->isFullScreen());
    QCOMPARE(m->devicePixelRatioF(), ratio);
    QTRY_COMPARE(m->geometry(), place);
    QCOMPARE(m->minimumSize(), kLayout);
    QCOMPARE(m->maximumSize(), kLayout);
    QCOMPARE(state(), before);
    QCOMPARE(QApplication::focusWidget(), m->Hod);

    // The turn goes on: 20 + 3 * 10 in three darts.
    QCOMPARE(play(*m, QStringLiteral("0 F2 5")), QString());
    QCOMPARE(m->SeznamHodu->text(), QString());
  }

  // Each way the window is painted at its new size only: never the layout
  // at the new factor in the old size. Offscreen and under X11 that is once;
  // Windows paints a window it has just resized once more itself.
  void toggle_paints_once() {
    PaintLog log(m.get());
    QVERIFY(log.flush());
    log.paints.clear();
    QTest::keyClick(m->Edit3, Qt::Key_F11);
    QTRY_COMPARE(m->geometry(), m->screen()->geometry());
    QVERIFY(log.flush());
    QVERIFY2(paintedOnlyAt(log.paints, m->size()), qPrintable(describe(log.paints)));
    log.paints.clear();
    QTest::keyClick(m->Edit3, Qt::Key_F11);
    QTRY_COMPARE(m->size(), kLayout);
    QVERIFY(log.flush());
    QVERIFY2(paintedOnlyAt(log.paints, kLayout), qPrintable(describe(log.paints)));
  }

  void keys_from_every_control_data() {
    QTest::addColumn<bool>("playing");
    QTest::newRow("setup") << false;
    QTest::newRow("playing") << true;
  }

  // F11 toggles and Esc leaves whatever control has the focus; neither
  // reaches the control or the game.
  void keys_from_every_control() {
    QFETCH(bool, playing);
    for (const char* name : {"A", "B"}) addPlayer(*m, QLatin1String(name));
    if (playing) click(m->Button3);
    const QString game = table(*m) + totals(*m) + m->SeznamHodu->text();
    QList<QWidget*> controls;
    for (QWidget* w : m->findChildren<QWidget*>())
      if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) controls << w;
    QVERIFY(!controls.isEmpty());
    for (QWidget* control : controls) {
      control->setFocus();
      const QString name = control->objectName();
      const QString text = control->property("text").toString();
      QTest::keyClick(control, Qt::Key_F11);
      QVERIFY2(m->isFullScreen(), qPrintable(name));
      QTest::keyClick(control, Qt::Key_Escape);
      QVERIFY2(!m->isFullScreen(), qPrintable(name));
      QTest::keyClick(control, Qt::Key_F11);
      QTest::keyClick(control, Qt::Key_F11);
      QVERIFY2(!m->isFullScreen(), qPrintable(name));
      QCOMPARE(QApplication::focusWidget(), control);
      QCOMPARE(control->property("text").toString(), text);
    }
    QCOMPARE(table(*m) + totals(*m) + m->SeznamHodu->text(), game);
  }

  // In the normal window Esc stays the throw field's key, as before.
  void escape_in_the_normal_window() {
    for (const char* name : {"A", "B"}) addPlayer(*m, QLatin1String(name));
    click(m->Button3);
    QCOMPARE(play(*m, QStringLiteral("7")), QString());
    QTest::keyClicks(m->Hod, QStringLiteral("1"));
    QTest::keyClick(m->Hod, Qt::Key_Escape);
    QVERIFY(!m->isFullScreen());
    QCOMPARE(m->SeznamHodu->text(), QStringLiteral("7, "));
    QCOMPARE(play(*m, QStringLiteral("0")), QString());
    QCOMPARE(m->SeznamHodu->text(), QStringLiteral("7, 10, "));
  }

  // Hidden at rest; shown by a move at once, not when the rest is over; kept
  // shown while moves come closer together than the rest; hidden again after
  // the last, by the timer that move started (setting the rest while the
  // pointer is hidden starts none).
  void pointer_hides_while_it_rests() {
    m->fullScreen().setPointerRest(30);
    m->fullScreen().enter();
    const auto hidden = [] {
      return QGuiApplication::overrideCursor() &&
             QGuiApplication::overrideCursor()->shape() == Qt::BlankCursor;
    };
    QTRY_VERIFY(hidden());
    const int rest = 1000;
    m->fullScreen().setPointerRest(rest);
    QElapsedTimer sinceMove;
    for (int i = 0; i < 6; ++i) {
      // Still shown before the next move, unless the machine stalled for the
      // whole rest.
      QVERIFY2(i == 0 || !hidden() || sinceMove.elapsed() >= rest,
               qPrintable(QStringLiteral("hidden %1 ms after a move").arg(sinceMove.elapsed())));
      QTest::mouseMove(m.get(), m->rect().center() + QPoint(5 + i, 5));
      sinceMove.start();
      QTRY_VERIFY_WITH_TIMEOUT(!hidden(), rest / 4);
      QTest::qWait(rest / 4);
    }
    QTRY_VERIFY_WITH_TIMEOUT(hidden(), 4 * rest);
    m->fullScreen().leave();
    QVERIFY(!QGuiApplication::overrideCursor());
  }

  // Full screen on the screen the window is on; when that screen goes, the
  // window leaves full screen on the one left, with its game.
  void screens_come_and_go() {
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
      QSKIP("screens are added and removed on the offscreen platform");
    const QRect first = m->screen()->geometry();
    const QRect second = secondScreen(first, QSize(1280, 720));
    QVERIFY(!second.isNull());
    for (const char* name : {"A", "B"}) addPlayer(*m, QLatin1String(name));
    click(m->Button3);
    QCOMPARE(play(*m, QStringLiteral("7")), QString());

    fullScreenOn(second);
    QCOMPARE(m->devicePixelRatioF(), 1.625);
    QCOMPARE(QGuiApplication::screens().first()->devicePixelRatio(), 1.0);

    setScreens({screen("first", first)});
    QTRY_COMPARE(QGuiApplication::screens().size(), 1);
    QTRY_VERIFY(!m->isFullScreen());
    QCOMPARE(m->devicePixelRatioF(), 1.0);
    QCOMPARE(m->size(), kLayout);
    QVERIFY(first.contains(m->geometry()));
    QCOMPARE(m->SeznamHodu->text(), QStringLiteral("7, "));
    QCOMPARE(QApplication::focusWidget(), m->Hod);
    QCOMPARE(play(*m, QStringLiteral("1 1")), QString());
    QCOMPARE(table(*m), QStringLiteral("9"));
  }

  // When its screen goes, the window is never fitted full screen to the
  // screen Qt moves it to, on its way out: every size it takes is the
  // layout's, and that screen keeps its own factor.
  void screen_goes_without_a_flash() {
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
      QSKIP("screens are added and removed on the offscreen platform");
    const QRect first = m->screen()->geometry();
    const QRect second = secondScreen(first, QSize(1280, 720));
    QVERIFY(!second.isNull());
    fullScreenOn(second);

    // The screens left, looked at whenever anything happens until the
    // window is back.
    struct Watch : QObject {
      QStringList seen;
      bool eventFilter(QObject*, QEvent*) override {
        for (QScreen* s : QGuiApplication::screens())
          if (s->devicePixelRatio() != 1.0)
            seen << QStringLiteral("%1 at %2").arg(s->name()).arg(s->devicePixelRatio());
        return false;
      }
    } watch;
    qApp->installEventFilter(&watch);
    setScreens({screen("first", first)});
    QTRY_VERIFY(!m->isFullScreen());
    QTRY_COMPARE(m->size(), kLayout);
    QTest::qWait(50);
    qApp->removeEventFilter(&watch);
    watch.seen.removeDuplicates();
    QCOMPARE(watch.seen.join(QStringLiteral(", ")), QString());
    QCOMPARE(QGuiApplication::screens().first()->devicePixelRatio(), 1.0);
  }

  // Full screen fits the screen the window is on, as that screen is now:
  // another resolution, or another screen.
  void screen_changes_while_full_screen() {
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
      QSKIP("screens are changed on the offscreen platform");
    const QRect first = m->screen()->geometry();
    const QRect second = secondScreen(first, QSize(1366, 768));
    QVERIFY(!second.isNull());
    for (const char* name : {"A", "B"}) addPlayer(*m, QLatin1String(name));
    click(m->Button3);
    QTest::keyClick(m->Hod, Qt::Key_F11);
    QTRY_COMPARE(m->geometry(), m->screen()->geometry());
    const QPoint layoutAt = m->GroupBox1->pos();

    const QRect smaller(first.topLeft(), QSize(1280, 720));
    setScreens({screen("first", smaller), screen("second", second)});
    QTRY_COMPARE(m->devicePixelRatioF(), 1.625);
    QTRY_COMPARE(m->geometry(), m->screen()->geometry());
    QCOMPARE(
        m->GroupBox1->pos() - layoutAt,
        FullScreen::offset(smaller.size(), kLayout, 1.625) -
            FullScreen::offset(first.size(), kLayout, FullScreen::factor(first.size(), kLayout)));

    m->windowHandle()->setScreen(QGuiApplication::screens().at(1));
    QTRY_COMPARE(m->screen()->name(), QStringLiteral("second"));
    QTRY_COMPARE(m->devicePixelRatioF(), 1.75);
    QTRY_COMPARE(m->geometry(), m->screen()->geometry());
    QCOMPARE(QGuiApplication::screens().first()->devicePixelRatio(), 1.0);
    QCOMPARE(QGuiApplication::screens().first()->geometry(), smaller);

    QTest::keyClick(m->Hod, Qt::Key_Escape);
    QTRY_COMPARE(m->size(), kLayout);
    QCOMPARE(m->devicePixelRatioF(), 1.0);
    QCOMPARE(m->GroupBox1->pos(),
             layoutAt - FullScreen::offset(first.size(), kLayout,
                                           FullScreen::factor(first.size(), kLayout)));
    QCOMPARE(play(*m, QStringLiteral("7")), QString());
    QCOMPARE(m->SeznamHodu->text(), QStringLiteral("7, "));
  }

  void desktop_scale_reaches_the_window_data() {
    QTest::addColumn<bool>("whileFull");
    QTest::newRow("changed after full screen") << false;
    QTest::newRow("changed while full screen") << true;
  }

  // After full screen the screen's factor is Qt's own again: a change of the
  // desktop's scale reaches the window, as it did before; one made while full
  // screen reaches it on leaving, at once: the screen measured at it too.
  void desktop_scale_reaches_the_window() {
    QFETCH(bool, whileFull);
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
      QSKIP("the screen's density is changed on the offscreen platform");
    const QRect first = m->screen()->geometry();
    setScreens({screen("first", first)});
    QTest::keyClick(m->Edit3, Qt::Key_F11);
    QTRY_COMPARE(m->geometry(), m->screen()->geometry());
    if (whileFull) {
      setScreens({screen("first", first, 192)});
      QTest::qWait(50);
    }
    QTest::keyClick(m->Edit3, Qt::Key_Escape);
    QTRY_COMPARE(m->size(), kLayout);
    if (whileFull) {
      QCOMPARE(m->devicePixelRatioF(), 2.0);
      QCOMPARE(m->screen()->geometry().size(), first.size() / 2);
    } else {
      QCOMPARE(m->devicePixelRatioF(), 1.0);
      setScreens({screen("first", first, 192)});
      QTRY_COMPARE(m->devicePixelRatioF(), 2.0);
    }
    setScreens({screen("first", first)});
    QTRY_COMPARE(m->devicePixelRatioF(), 1.0);
  }
};

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // A caret that does not blink, so both pictures have it.
  QApplication::setCursorFlashTime(0);
  if (qEnvironmentVariableIsSet("TERKOLO_SCENE"))
    return drawScene(qEnvironmentVariable("TERKOLO_SCENE"),
                     qEnvironmentVariable("TERKOLO_SCENE_FILE"));
  TestFullScreen test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_full_screen.moc"
