// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a window exactly as the program does, prints the monotonic clock when
// its first frame has been painted and quits. Built three times: with the main
// window (TERKOLO_MAIN_WINDOW), with an empty window of the same size, and with
// that window showing one line of text (TERKOLO_TEXT_WINDOW), the least a
// window with any text pays for loading fonts.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>

#ifdef TERKOLO_MAIN_WINDOW
#include "command_line.h"
#include "main.h"
#endif
#include "own_look.h"

namespace {

long long monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Waits for the first paint event of any widget of the window. The paint of a
// frame and its flush to the screen run in one go, so once control is back in
// the event loop the frame is out.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QWidget* window) : window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!seen_ && event->type() == QEvent::Paint) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->window() == window_) {
        seen_ = true;
        QTimer::singleShot(0, [] {
          std::printf("first_paint_ns %lld\n", monotonicNs());
          std::fflush(stdout);
          QCoreApplication::quit();
        });
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* window_;
  bool seen_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
#ifdef TERKOLO_MAIN_WINDOW
  const CommandLine commandLine(CommandLine::arguments(argc, argv));
  if (!commandLine.opensWindow()) return commandLine.answer();
#endif
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Terkolo"));
  QGuiApplication::setDesktopFileName(QStringLiteral("cz.terkolo.Terkolo"));
  terkolo::useOwnLook();

#ifdef TERKOLO_MAIN_WINDOW
  TMain Main;
  QApplication::setWindowIcon(Main.windowIcon());
#else
  QWidget Main;
  Main.setWindowTitle(QStringLiteral("Terkolo"));
  Main.setFixedSize(736, 344);
#ifdef TERKOLO_TEXT_WINDOW
  QLabel label(QStringLiteral("Terkolo"), &Main);
  label.move(16, 16);
#endif
#endif
  FirstPaint watch(&Main);
  app.installEventFilter(&watch);
  Main.show();
  return QApplication::exec();
}
