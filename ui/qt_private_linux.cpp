// SPDX-License-Identifier: GPL-3.0-or-later
// Platform-specific: Linux, where Qt's Wayland windows need it. The repaint
// manager's marking is a template Qt's Windows build does not export.
#include <QtWidgets/private/qwidget_p.h>
#include <QtWidgets/private/qwidgetrepaintmanager_p.h>

#include <QWidget>

#include "qt_private.h"

namespace terkolo::qtprivate {

void repaintFromWindow(QWidget* window, const QRegion& region) {
  if (QWidgetRepaintManager* manager = QWidgetPrivate::get(window)->maybeRepaintManager())
    manager->markDirty(region, window, QWidgetRepaintManager::UpdateLater,
                       QWidgetRepaintManager::BufferInvalid);
}

}  // namespace terkolo::qtprivate
