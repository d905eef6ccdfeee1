// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace terkolo {

// A completed turn: its points (0 when voided) and the player's score after
// it, in Automat what is still to go.
struct TurnReport {
  std::string signature;
  std::int32_t points = 0;
  std::int32_t total = 0;
  bool voided = false;
  bool classic = true;
};

// What a game tells whoever follows it aloud, in the order it happens within
// one action of the scorer. Signatures are as the score table shows them.
class GameEvents {
 public:
  virtual ~GameEvents() = default;

  virtual void started(bool classic, std::int32_t target) = 0;
  virtual void turnCompleted(const TurnReport& turn) = 0;
  virtual void placed(const std::string& signature, int place) = 0;
  virtual void turnBegun(const std::string& signature) = 0;
  virtual void finished(const std::string& winner) = 0;
  virtual void reset() = 0;
};

}  // namespace terkolo
