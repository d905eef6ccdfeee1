// SPDX-License-Identifier: GPL-3.0-or-later
// Linux and other POSIX systems: the terminal takes text in the locale's encoding.
#include <cstdio>

#include "console_output.h"

void writeConsoleText(const QString& text, bool error) {
  std::fputs(text.toLocal8Bit().constData(), error ? stderr : stdout);
}
