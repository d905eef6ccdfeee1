// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QtGlobal>

class QScreen;
class QWindow;

// Every call the program makes into Qt's private interfaces, and nothing
// else. Qt may change them in any release; the configure step compiles and
// links this file whole against the Qt found, so a Qt that changed any of
// them stops there with its version named.
namespace terkolo::qtprivate {

// Qt's own factor for the screen: its density's and the environment's.
qreal screenFactor(const QScreen* screen);
// Draws every window on the screen at factor, until forgotten.
void setScreenFactor(QScreen* screen, qreal factor);
// Drops a factor set above, and reads Qt's settings again as at start.
void forgetScreenFactor(QScreen* screen);
// What Qt keeps of a density: the application's ratio and the fonts' engines.
void clearDensityCaches();

bool hasPlatformScreen(const QScreen* screen);
// The screen and its ratio as the platform has them, in its own pixels.
QSize platformScreenSize(const QScreen* screen);
qreal platformScreenRatio(const QScreen* screen);
// The native window's size as the window system last gave it; empty before.
QSize platformWindowSize(const QWindow* window);

}  // namespace terkolo::qtprivate
