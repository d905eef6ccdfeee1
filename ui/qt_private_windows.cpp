// SPDX-License-Identifier: GPL-3.0-or-later
// Platform-specific: Windows, whose Qt does not export the repaint manager's
// marking. Only Qt's Wayland windows ask for it; here the window's own
// update stands in.
#include <QWidget>

#include "qt_private.h"

namespace terkolo::qtprivate {

void repaintFromWindow(QWidget* window, const QRegion& region) { window->update(region); }

}  // namespace terkolo::qtprivate
