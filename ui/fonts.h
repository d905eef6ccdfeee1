#pragma once

#include <QFont>
#include <QString>

namespace terkolo {

// Close open stand-ins for the window's fonts, used where the named ones are
// not installed. Safe to call more than once.
void installFontFallbacks();

// A font at a character height in pixels. "Arial Black" is a black-weight face,
// so it is asked for at that weight; a stand-in then comes out as heavy.
QFont windowFont(const QString& family, int pixelSize, bool bold = false, bool italic = false);

}  // namespace terkolo
