// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed window gives a maximized state back, as often as it is asked
// now and then; but a window system that maximizes it again at every
// refusal (phoc, Plasma Mobile: always maximized) is believed after a few,
// with one warning, instead of an endless exchange.

#include <qpa/qwindowsysteminterface.h>

#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "never_maximized.h"

using terkolo::NeverMaximized;

namespace {

// The window system's word that the window is maximized, as a platform
// passes on a compositor's.
void reportMaximized(QWidget* window) {
  QWindowSystemInterface::handleWindowStateChanged(window->windowHandle(), Qt::WindowMaximized);
}

// A window system that maximizes the window again after each refusal, a
// number of times (-1: for ever), each after a pause.
class Insisting : public QObject {
 public:
  Insisting(QWidget* window, int times, int pause) : window_(window), times_(times), pause_(pause) {
    window->installEventFilter(this);
  }
  int refusals = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // A refusal: from maximized to not.
    if (event->type() == QEvent::WindowStateChange && !window_->isMaximized() &&
        static_cast<QWindowStateChangeEvent*>(event)->oldState().testFlag(Qt::WindowMaximized)) {
      ++refusals;
      if (times_ != 0) {
        --times_;
        QTimer::singleShot(pause_, window_, [w = window_] { reportMaximized(w); });
      }
    }
    return false;
  }

 private:
  QWidget* window_;
  int times_, pause_;
};

QStringList warnings;
QtMessageHandler shown = nullptr;
void keepWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg) warnings << message;
  shown(type, context, message);
}

}  // namespace

class TestNeverMaximized : public QObject {
  Q_OBJECT

 private slots:
  void insisting_window_systems_data() {
    QTest::addColumn<int>("again");      // maximized again after each refusal, times
    QTest::addColumn<int>("pause");      // ms before each
    QTest::addColumn<bool>("believed");  // left maximized in the end
    QTest::addColumn<int>("refusals");   // refusals, or most of them if believed
    // mutter grows the window once on request; the scorer may ask again.
    QTest::newRow("once") << 0 << 0 << false << 1;
    QTest::newRow("asked again now and then")
        << 2 << NeverMaximized::kInsistingWithinMs + 300 << false << 3;
    // Always maximized, answering at once or after a round trip.
    QTest::newRow("for ever, at once") << -1 << 0 << true << NeverMaximized::kRefusals;
    QTest::newRow("for ever, after 100 ms") << -1 << 100 << true << NeverMaximized::kRefusals;
  }

  void insisting_window_systems() {
    QFETCH(int, again);
    QFETCH(int, pause);
    QFETCH(bool, believed);
    QFETCH(int, refusals);
    QWidget window;
    window.setFixedSize(736, 344);
    new NeverMaximized(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Insisting system(&window, again, pause);
    warnings.clear();
    shown = qInstallMessageHandler(keepWarnings);
    reportMaximized(&window);
    // Long enough for every exchange that ends, and for many that do not.
    const int settled = again < 0 ? 2000 : (again + 1) * (pause + 200);
    QTest::qWait(settled);
    const int seen = system.refusals;
    QTest::qWait(300);
    qInstallMessageHandler(shown);
    // Each request refused, or a few before the window system is believed.
    QVERIFY2(believed ? seen >= 1 && seen <= refusals : seen == refusals,
             qPrintable(QString::number(seen)));
    QCOMPARE(system.refusals, seen);  // over
    QCOMPARE(window.isMaximized(), believed);
    QCOMPARE(warnings.size(), believed ? 1 : 0);
  }
};

QTEST_MAIN(TestNeverMaximized)
#include "test_never_maximized.moc"
