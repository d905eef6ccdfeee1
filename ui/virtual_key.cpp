// SPDX-License-Identifier: GPL-3.0-or-later
#include "virtual_key.h"

#include <Qt>

#include "display.h"

namespace terkolo {

// Maps keys by a plain switch: Return and the keypad's Enter share one code, and a key not listed
// falls through to 0.
int virtualKeyCode(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return keys::Enter;
    case Qt::Key_Space:
      return keys::Space;
    case Qt::Key_F2:
      return keys::F2;
    case Qt::Key_F3:
      return keys::F3;
    case Qt::Key_F4:
      return keys::F4;
    case Qt::Key_F5:
      return keys::F5;
    default:
      return 0;
  }
}

}  // namespace terkolo
