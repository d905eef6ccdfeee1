// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for, decided before Qt's application object is
// made: that needs a display, while --help, --version and a mistyped option
// must be answered without one. Qt's own options (-platform, -style, ...) are
// accepted here and left in place for Qt.
class CommandLine {
 public:
  // The arguments as main() gets them, the program's name first.
  explicit CommandLine(const QStringList& arguments);
  static QStringList arguments(int argc, const char* const* argv);

  // True when the window is to be opened; otherwise the texts below are the
  // answer and exitCode() the program's exit status.
  bool opensWindow() const { return opensWindow_; }
  bool fullScreen() const { return fullScreen_; }
  bool caller() const { return caller_; }
  bool board() const { return board_; }
  int exitCode() const { return exitCode_; }
  const QString& standardOutput() const { return output_; }
  const QString& standardError() const { return errors_; }

  // Writes the answer to standard output and standard error; returns exitCode().
  int answer() const;

 private:
  void decide(const QStringList& arguments);
  void finish(int exitCode, const QString& output, const QString& errors);
  void reject(const QString& message);

  bool opensWindow_ = true;
  bool fullScreen_ = false;
  bool caller_ = false;
  bool board_ = false;
  int exitCode_ = 0;
  QString output_;
  QString errors_;
};
