// SPDX-License-Identifier: GPL-3.0-or-later
// One whole game through the window, then the program ends as it normally
// does: what scripts/memcheck.sh runs under valgrind.

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "window_games.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int status = 0;
  {
    TMain window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    const std::uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
    stress::WindowGames games(window, seed, false);
    const QString problem = games.playOne();
    if (!problem.isEmpty()) {
      std::fprintf(stderr, "%s\n", qPrintable(problem));
      status = 1;
    } else {
      std::printf("one game played to the end: winner %s\n", window.game().Winner.c_str());
    }
  }
  return status;
}
