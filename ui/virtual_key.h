// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace terkolo {

// Qt key to the virtual-key code the throw field reacts to: Enter 13, Space 32,
// F2..F5 113..116; every other key gives 0, which the game ignores.
int virtualKeyCode(int qtKey);

}  // namespace terkolo
