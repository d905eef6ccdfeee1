// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only in effect: which of Qt's Windows font engines draws the window.
#pragma once

#include <QByteArray>

namespace terkolo {

// Qt 6.8 draws text through DirectWrite on Windows, and there text of more
// than 64 device pixels whose font is stretched (the throw field, the
// signature and the factor once narrowed to fit) is drawn at full width over
// its narrowed advances: glyphs overlap and run out of their field. Qt's GDI
// engine draws it narrowed at every display scale; "nodirectwrite" keeps Qt
// on GDI even where it would switch to DirectWrite at scales other than 100 %.
//
// The platform setting (QT_QPA_PLATFORM) with DirectWrite turned off when it
// names the windows platform, or none, and says nothing of fonts; a setting
// that chooses a font engine, or another platform, is kept as it is.
QByteArray withGdiFontEngine(const QByteArray& platform);

// Puts that setting in place on Windows (elsewhere it does nothing); called
// before the application object is made.
void useGdiFontEngine();

}  // namespace terkolo
