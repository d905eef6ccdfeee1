// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: Qt's UI Automation bridge maps Qt's pixels to the screen's itself,
// at whatever factor the screen has; mapping them here too would scale twice.
#include "accessibility_bridge.h"

namespace terkolo {

void tellScreenPixelsToAssistiveTechnologies() {}

}  // namespace terkolo
