// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

namespace terkolo {

// The family the window draws for one of its named families ("Verdana",
// "Arial Black", "Comic Sans MS"): the named family where it is installed,
// otherwise its stand-in (DejaVu Sans, Lato, Comic Neue) where that is, so a
// font is found without a substitution or fallback search. The font database
// is asked once; any other family is returned as it is.
QString chosenFamily(const QString& named);

// A font at a character height in pixels, in the chosen family for the named
// one. "Arial Black" is a black-weight face, so it is asked for at that weight;
// a stand-in then comes out as heavy.
QFont windowFont(const QString& family, int pixelSize, bool bold = false, bool italic = false);

}  // namespace terkolo
