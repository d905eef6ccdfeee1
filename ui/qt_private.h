// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QtGlobal>

class QScreen;
class QWidget;
class QWindow;

// Every call the program makes into Qt's private interfaces, and nothing
// else: in qt_private.cpp, and in qt_private_linux.cpp the one Qt's Windows
// build does not export. Qt may change them in any release; the configure step compiles and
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
QPoint platformScreenOrigin(const QScreen* screen);
qreal platformScreenRatio(const QScreen* screen);
// The native window's size as the window system last gave it; empty before.
QSize platformWindowSize(const QWindow* window);
// Screen pixels per platform pixel in the window; 1 before it has one.
qreal platformWindowRatio(const QWindow* window);

// What a window's repaint manager will paint next, in the window's pixels:
// the window's own region alone, and with every dirty widget's in it.
QRegion windowRepaintPending(const QWidget* window);
QRegion repaintPending(const QWidget* window);
// Marks region to be painted from the window down, the buffer's pixels there
// counting for nothing (qt_private_linux.cpp; qt_private_windows.cpp).
void repaintFromWindow(QWidget* window, const QRegion& region);

}  // namespace terkolo::qtprivate
