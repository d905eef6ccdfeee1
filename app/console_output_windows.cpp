// SPDX-License-Identifier: GPL-3.0-or-later
// Windows. terkolo.exe is a GUI program, so started from a console it has no
// standard output of its own: the answer goes to the console it was started
// from. A console is written in UTF-16, whatever its code page; a file or
// pipe gets the text as before.
#include <windows.h>

#include <cstdio>
#include <string>

#include "console_output.h"

namespace {

HANDLE parentConsole() {
  static const HANDLE console =
      AttachConsole(ATTACH_PARENT_PROCESS)
          ? CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr)
          : INVALID_HANDLE_VALUE;
  return console;
}

bool valid(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

}  // namespace

void writeConsoleText(const QString& text, bool error) {
  if (text.isEmpty()) return;
  HANDLE handle = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (valid(handle) && GetFileType(handle) != FILE_TYPE_CHAR) {
    std::fputs(text.toLocal8Bit().constData(), error ? stderr : stdout);
    return;
  }
  if (!valid(handle)) handle = parentConsole();
  DWORD mode = 0;
  if (!valid(handle) || !GetConsoleMode(handle, &mode)) return;
  const std::wstring wide =
      QString(text).replace(QLatin1Char('\n'), QLatin1String("\r\n")).toStdWString();
  DWORD written = 0;
  WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}
