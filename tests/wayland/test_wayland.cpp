// SPDX-License-Identifier: GPL-3.0-or-later
// The window natively on Wayland, under a real compositor (compositor.sh
// starts it): never maximized, the error box over the window, full screen
// by its keys and from the start, drawn as the normal window is drawn at the
// same factor. What the compositor shows is read from it where it tells
// (sway: its tree and a screenshot); elsewhere the test reads the pixels the
// window hands to the compositor.

#include <qpa/qplatformbackingstore.h>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>
#include <wayland-client.h>

#include <QBackingStore>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPaintEvent>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>

#include "full_screen.h"
#include "own_look.h"
#include "scenes.h"
#include "wayland_session.h"
#include "window_driver.h"

using namespace driver;
using namespace wayland_session;
using terkolo::FullScreen;

namespace {

QSize rectSize(const QJsonObject& node, const char* key) {
  const QJsonObject rect = node.value(QLatin1String(key)).toObject();
  return {rect.value(QStringLiteral("width")).toInt(),
          rect.value(QStringLiteral("height")).toInt()};
}

// The whole output, in device pixels, as sway shows it.
QImage swayScreenshot() {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("output.png"));
  QProcess grim;
  grim.start(QStringLiteral("grim"), {file});
  if (!grim.waitForFinished(20000) || grim.exitCode() != 0) return {};
  return QImage(file);
}

// The pixels the window last handed to the compositor, in device pixels.
QImage handedOver(QWidget& window) { return window.backingStore()->handle()->toImage(); }

// How many pixels differ; where any do, both pictures are kept for a look.
int differences(const QImage& a, const QImage& b, const QString& keepAs) {
  if (a.size() != b.size()) {
    qWarning("%s: %dx%d against %dx%d", qPrintable(keepAs), a.width(), a.height(), b.width(),
             b.height());
    return -1;
  }
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col)
      if (x.pixel(col, row) != y.pixel(col, row)) ++count;
  if (count) {
    x.save(keepAs + QStringLiteral("-wayland.png"));
    y.save(keepAs + QStringLiteral("-scaled.png"));
  }
  return count;
}

// Columns and rows of a picture where any pixel is not opaque: where the
// window cleared a region and left part of it unpainted. Empty where none.
QString seams(const QImage& picture) {
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  QList<int> columns, rows;
  for (int row = 0; row < argb.height(); ++row) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(row));
    for (int col = 0; col < argb.width(); ++col) {
      if (qAlpha(line[col]) == 255) continue;
      if (!columns.contains(col)) columns << col;
      if (!rows.contains(row)) rows << row;
    }
  }
  if (columns.isEmpty()) return {};
  std::sort(columns.begin(), columns.end());
  return QStringLiteral("not painted in %1 columns (first %2) and %3 rows (first %4)")
      .arg(columns.size())
      .arg(columns.first())
      .arg(rows.size())
      .arg(rows.first());
}

// Every widget of the window asked to paint itself again, each alone, as
// a dart repaints the few it changes: the regions' edges then fall where
// the parts' edges are, not only at the window's.
void updateEachPart(QWidget& window) {
  for (QWidget* part : window.findChildren<QWidget*>())
    if (!part->isWindow() && part->isVisible()) part->update();
}

// The scene drawn by the normal window at that factor, offscreen, in another
// run of this program.
QImage referenceScene(const QString& scene, qreal factor) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("scaled.png"));
  QProcess reference;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(factor, 'g', 17));
  env.insert(QStringLiteral("TERKOLO_SCENE"), scene);
  env.insert(QStringLiteral("TERKOLO_SCENE_FILE"), file);
  reference.setProcessEnvironment(env);
  reference.setProcessChannelMode(QProcess::ForwardedChannels);
  reference.start(QCoreApplication::applicationFilePath(), {});
  if (!reference.waitForFinished(120000) || reference.exitCode() != 0) return {};
  return QImage(file);
}

// Waits until everything asked to be painted so far has been: a pixel asked
// for now is painted after it, or with it.
bool painted(QWidget& window) {
  struct Marker : QObject {
    bool seen = false;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint)
        seen = seen || static_cast<QPaintEvent*>(event)->rect().contains(QPoint(0, 0));
      return false;
    }
  } marker;
  window.installEventFilter(&marker);
  window.update(QRect(0, 0, 1, 1));
  const bool seen = QTest::qWaitFor([&marker] { return marker.seen; }, 10000);
  window.removeEventFilter(&marker);
  return seen;
}

// The window as it draws itself, less what Qt's own title bar takes of it at
// a fractional scale: its frame's margins are rounded outwards in device
// pixels (11 at 1.5 gives 17, not 16.5), which leaves the content's last row
// and column under the frame.
QImage drawnInOwnFrame(QWidget& window) {
  const QImage drawn = window.grab().toImage();
  const qreal ratio = window.devicePixelRatioF();
  const bool ownFrame = !window.windowHandle()->handle()->frameMargins().isNull();
  if (!ownFrame || ratio == std::floor(ratio)) return drawn;
  const QSize handed = handedOver(window).size();
  const QSize less = drawn.size() - handed;
  if (less.width() < 0 || less.width() > 1 || less.height() < 0 || less.height() > 1) return drawn;
  return drawn.copy(QRect(QPoint(), handed));
}

bool pointerHidden() {
  return QGuiApplication::overrideCursor() &&
         QGuiApplication::overrideCursor()->shape() == Qt::BlankCursor;
}

}  // namespace

class TestWayland : public QObject {
  Q_OBJECT

  std::unique_ptr<TMain> m;
  qreal outputRatio = 1;  // the window's scale before any full screen

  // The output's size in the compositor's logical pixels, from what
  // compositor.sh made: the size a full-screen window is given.
  static qreal outputScale() { return qEnvironmentVariable("TERKOLO_OUTPUT_SCALE").toDouble(); }
  static QSize logicalOutput() {
    const QStringList size = qEnvironmentVariable("TERKOLO_OUTPUT").split(QLatin1Char('x'));
    const qreal scale = outputScale();
    if (size.size() != 2 || scale <= 0) return {};
    return {qRound(size[0].toInt() / scale), qRound(size[1].toInt() / scale)};
  }

  // The layout fitted to the whole output, drawn at the window's own scale.
  qreal expectedRatio() const { return FullScreen::factor(logicalOutput(), kLayout) * outputRatio; }

  // The full-screen layout's size on the output, in its pixels, as X11 at
  // the same size and scale shows it: the largest multiple of 1/8 of the
  // layout that fits the output's logical size, times the scale.
  static QSize x11Layout() {
    const QString output = qEnvironmentVariable("TERKOLO_OUTPUT") + QLatin1Char('@') +
                           qEnvironmentVariable("TERKOLO_OUTPUT_SCALE");
    static const QMap<QString, QSize> sizes = {
        {QStringLiteral("1920x1080@1"), {1840, 860}},      // 2.5
        {QStringLiteral("3840x2160@2"), {3680, 1720}},     // 2.5 x 2
        {QStringLiteral("2880x1620@1.5"), {2760, 1290}},   // 2.5 x 1.5
        {QStringLiteral("2400x1350@1.25"), {2300, 1075}},  // 2.5 x 1.25
    };
    return sizes.value(output);
  }

  // Waits for the compositor to give the window the whole output.
  QString fullScreenGiven() {
    const auto given = [this] {
      const QPlatformWindow* handle = m->windowHandle()->handle();
      return m->isFullScreen() && handle && handle->geometry().size() == logicalOutput();
    };
    (void)QTest::qWaitFor(given, 10000);  // judged below, after the answers
    settle();
    if (given()) return {};
    const QSize size = m->windowHandle()->handle()->geometry().size();
    return QStringLiteral("given %1x%2 of %3x%4")
        .arg(size.width())
        .arg(size.height())
        .arg(logicalOutput().width())
        .arg(logicalOutput().height());
  }

 private slots:
  void initTestCase() {
    QVERIFY2(QGuiApplication::platformName().startsWith(QLatin1String("wayland")),
             qPrintable(QGuiApplication::platformName()));
    QVERIFY2(!logicalOutput().isEmpty(), "no output named by compositor.sh");
    terkolo::useOwnLook();
    QApplication::setCursorFlashTime(0);
  }

  void init() {
    m = std::make_unique<TMain>();
    m->show();
    QVERIFY(QTest::qWaitForWindowExposed(m.get()));
    QTRY_COMPARE(QApplication::activeWindow(), m.get());
    settle();
    outputRatio = m->devicePixelRatioF();
  }

  void cleanup() { m.reset(); }

  // As a title bar's button, a double click on it or the desktop's keys ask.
  void never_maximized() {
    // Whether the compositor ever reported the window maximized: only then
    // was there a maximized state to give back.
    struct Reports : QObject {
      bool maximized = false;
      bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange)
          maximized = maximized || static_cast<QWidget*>(watched)->isMaximized();
        return false;
      }
    } reports;
    m->installEventFilter(&reports);
    QCOMPARE(m->windowHandle()->size(), kLayout);
    m->windowHandle()->setWindowStates(Qt::WindowMaximized);
    settle();
    m->removeEventFilter(&reports);
    QCOMPARE(m->windowState(), Qt::WindowNoState);
    QCOMPARE(m->windowHandle()->windowStates(), Qt::WindowNoState);
    QCOMPARE(m->windowHandle()->size(), kLayout);
    if (underSway()) {
      const QList<QJsonObject> nodes = swayNodes(QStringLiteral("Terkolo"));
      QCOMPARE(nodes.size(), 1);
      QCOMPARE(rectSize(nodes[0], "window_rect"), kLayout);
    }
    // mutter grows the window on request: there it must have been refused.
    if (compositor() == QLatin1String("mutter")) QVERIFY(reports.maximized);
    if (!reports.maximized)
      QSKIP(qPrintable(compositor() + QStringLiteral(" never reported the window maximized, "
                                                     "refusing on its own: no state given back")));
  }

  // The game, by the scorer's clicks and keys, as on any other desktop.
  void game() {
    for (const char* name : {"A", "B", "C"}) addPlayer(*m, QLatin1String(name));
    for (int i = 0; i < 7; ++i) click(m->UpDown2->downArrow());  // target 30
    click(m->Button3);
    QCOMPARE(play(*m, QStringLiteral("10 11 F2 10 5 10 10 10_ 7 0 0 5 0 0 1 1 1")), QString());
    QCOMPARE(table(*m), QStringLiteral("25,30,7/5,,3/"));
    QCOMPARE(totals(*m), QStringLiteral("30B 30B 10R"));
    QCOMPARE(places(*m), QStringLiteral("2. 1. -"));
    QCOMPARE(phase(*m), QStringLiteral("over"));
  }

  void error_box_over_the_window_data() {
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("window") << false;
    QTest::newRow("full screen") << true;
  }

  // Modal over the window, shown in front of it, at the window's scale.
  void error_box_over_the_window() {
    QFETCH(bool, fullScreen);
    if (fullScreen) {
      QTest::keyClick(m.get(), Qt::Key_F11);
      QCOMPARE(fullScreenGiven(), QString());
    }
    addPlayer(*m, QStringLiteral("AB"));
    QString seen = QStringLiteral("no box");
    const BoxWatch watch([this, &seen](QMessageBox* box) {
      settle();
      seen.clear();
      if (box->windowHandle()->transientParent() != m->windowHandle()) seen += "not the window's; ";
      if (!box->isModal()) seen += "not modal; ";
      if (box->devicePixelRatioF() != m->devicePixelRatioF()) seen += "another scale; ";
      if (underSway()) {
        const QList<QJsonObject> boxes = swayNodes(QStringLiteral("Chyba"));
        if (boxes.size() != 1 || !boxes[0].value(QStringLiteral("visible")).toBool())
          seen += "not shown by sway; ";
      }
      click(box->button(QMessageBox::Ok));
    });
    click(m->Button3);
    QCOMPARE(seen, QString());
    QCOMPARE(m->isFullScreen(), fullScreen);
  }

  void full_screen_by_keys_data() {
    QTest::addColumn<QString>("scene");
    for (const char* scene : {"setup", "playing", "over"})
      QTest::newRow(scene) << QString::fromLatin1(scene);
  }

  // F11 and Esc: the layout scaled from the output as Qt sees it, drawn as
  // the normal window at that factor; the game unchanged; the window back.
  void full_screen_by_keys() {
    QFETCH(QString, scene);
    const QImage scaled = referenceScene(scene, expectedRatio());
    QVERIFY(!scaled.isNull());
    QCOMPARE(stage(*m, scene), QString());
    const QString before = table(*m) + totals(*m) + m->Hod->text();
    const QPoint normalAt = m->Hrac->pos();

    // The normal window handed over whole, inside whatever frame Qt or the
    // compositor draws, at the output's scale, with no seam where its parts
    // meet: as the window draws itself into a picture. (Text is not compared
    // with another platform's: at scale 1 hinting differs between them.)
    m->update();
    QVERIFY(painted(*m));
    QCOMPARE(differences(handedOver(*m), drawnInOwnFrame(*m), QStringLiteral("normal-") + scene),
             0);

    m->fullScreen().setPointerRest(30);
    QTest::keyClick(m.get(), Qt::Key_F11);
    QCOMPARE(fullScreenGiven(), QString());
    QCOMPARE(m->devicePixelRatioF(), expectedRatio());
    QTRY_VERIFY(pointerHidden());
    const QPoint offset = m->Hrac->pos() - normalAt;
    const QRect layout(offset * m->devicePixelRatioF(), kLayout * m->devicePixelRatioF());
    // The first picture at the full screen's size (within a pixel rounded).
    QTRY_VERIFY(qAbs(handedOver(*m).width() - m->width() * m->devicePixelRatioF()) < 1.5 &&
                handedOver(*m).rect().contains(layout));
    // As large as on X11: the layout drawn in the window's pixels, shown on
    // the output at its scale (Qt 6.4 draws at 2 for 1.5 and 1.25, and the
    // compositor scales that down).
    QVERIFY2(!x11Layout().isEmpty(), "no X11 size known for this output");
    QCOMPARE((QSizeF(layout.size()) * outputScale() / outputRatio).toSize(), x11Layout());
    // Painted again, the window whole and then each part alone, as a change
    // paints: seams where parts meet show then, as pixels left transparent
    // in what the window hands over, or as pixels unlike the scene.
    for (const auto& repaint : {std::function<void()>([this] { m->update(); }),
                                std::function<void()>([this] { updateEachPart(*m); })}) {
      repaint();
      QVERIFY(painted(*m));
      const QImage handed = handedOver(*m).copy(layout);
      QCOMPARE(seams(handed), QString());
      QCOMPARE(differences(handed, scaled, QStringLiteral("handed-") + scene), 0);
    }
    // Sway's screenshot where it shows the window's pixels as they are: not
    // where it resamples them to the output (Qt 6.4 draws at 2 for 1.5).
    if (underSway() && qFuzzyCompare(outputRatio, outputScale())) {
      const QImage shot = swayScreenshot();
      QVERIFY(!shot.isNull());
      const QList<QJsonObject> nodes = swayNodes(QStringLiteral("Terkolo"));
      QCOMPARE(nodes.size(), 1);
      QCOMPARE(nodes[0].value(QStringLiteral("fullscreen_mode")).toInt(), 1);
      QCOMPARE(differences(shot.copy(layout), scaled, QStringLiteral("shown-") + scene), 0);
    }

    QTest::keyClick(m.get(), Qt::Key_Escape);
    QTRY_VERIFY(!m->isFullScreen());
    settle();
    QCOMPARE(m->windowHandle()->size(), kLayout);
    QCOMPARE(m->devicePixelRatioF(), outputRatio);
    QVERIFY(!pointerHidden());
    QCOMPARE(table(*m) + totals(*m) + m->Hod->text(), before);
  }

  // As the program does when started with --full-screen.
  void started_full_screen() {
    m = std::make_unique<TMain>();
    m->fullScreen().enter();
    QCOMPARE(fullScreenGiven(), QString());
    QCOMPARE(m->devicePixelRatioF(), expectedRatio());
    // Where the scorer's keys go. Not the window's own word: Qt's Wayland
    // window knows it is active a moment before the application does, and a
    // key then finds no active window and no shortcut.
    QTRY_COMPARE(QApplication::activeWindow(), m.get());
    QTest::keyClick(m.get(), Qt::Key_Escape);
    QTRY_VERIFY(!m->isFullScreen());
    settle();
    QCOMPARE(m->windowHandle()->size(), kLayout);
    QVERIFY(m->isVisible());
  }
};

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setCursorFlashTime(0);
  if (qEnvironmentVariableIsSet("TERKOLO_SCENE"))
    return drawScene(qEnvironmentVariable("TERKOLO_SCENE"),
                     qEnvironmentVariable("TERKOLO_SCENE_FILE"));
  TestWayland test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_wayland.moc"
