// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace terkolo::stress {

// One thing the scorer does at the window.
struct Event {
  enum class Kind {
    Add,          // type text into the signature field, press "+"
    Remove,       // type text into the signature field, press "-"
    Draw,         // "Losovat pořadí"
    Classic,      // click "Klasická"
    Automat,      // click "Automat"
    DartsArrow,   // one step of the darts spinner
    TargetArrow,  // one step of the target spinner
    TargetClick,  // click into the target field
    TargetText,   // click into the target field and type
    Start,        // "HRÁT"
    Reset,        // "Reset"
    Throw,        // type into the throw field, then press key
    Key,          // press key in the throw field
    Advance,      // the next-player operation called from outside
  };
  Kind kind;
  std::string text;       // as typed
  int key = 0;            // Throw and Key
  int direction = 0;      // arrows: +1 or -1
  std::string fieldText;  // Throw: what the throw field held when the key went down

  std::string describe() const;
};

}  // namespace terkolo::stress
