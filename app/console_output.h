// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Writes the command line's answer where the user will see it: standard
// output, or standard error when `error` is set.
void writeConsoleText(const QString& text, bool error);
