// SPDX-License-Identifier: GPL-3.0-or-later
#include "main.h"

#include <QApplication>

#include "accessibility_bridge.h"
#include "board.h"
#include "caller.h"
#include "command_line.h"
#include "full_screen.h"
#include "own_look.h"
#include "windows_font_engine.h"

int main(int argc, char* argv[]) {
  // Help, version and mistakes are answered before Qt starts, as it needs a display.
  const CommandLine commandLine(CommandLine::arguments(argc, argv));
  if (!commandLine.opensWindow()) return commandLine.answer();

  terkolo::useGdiFontEngine();
  QApplication app(argc, argv);
  // The display name follows the application name. Set on its own, X11 would
  // append it to every window title, and the error box is titled just "Chyba".
  QApplication::setApplicationName(QStringLiteral("Terkolo"));
  // Lets the desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("cz.terkolo.Terkolo"));
  // The window is laid out and coloured to the pixel, the same on every
  // desktop, light or dark: red, blue and silver carry the game's meaning.
  terkolo::useOwnLook();
  terkolo::tellScreenPixelsToAssistiveTechnologies();

  TMain Main;
  QApplication::setWindowIcon(Main.windowIcon());
  // Straight to full screen: the small window is never seen first.
  if (commandLine.fullScreen())
    Main.fullScreen().enter();
  else
    Main.show();
  if (commandLine.caller()) Main.caller().setOn(true);
  // After the main window, so the board knows which screen is not the room's.
  if (commandLine.board()) Main.board().open();
  return QApplication::exec();
}
