// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace terkolo {

// What a game tells whoever follows it aloud, in the order it happens within
// one action of the scorer. Signatures are as the score table shows them.
class GameEvents {
 public:
  virtual ~GameEvents() = default;

  virtual void started(bool classic, std::int32_t target) = 0;
  // total: the player's score after the turn; in Automat what is still to go.
  virtual void turnCompleted(const std::string& signature, std::int32_t points, std::int32_t total,
                             bool voided) = 0;
  virtual void placed(const std::string& signature, int place) = 0;
  virtual void turnBegun(const std::string& signature) = 0;
  virtual void finished(const std::string& winner) = 0;
  virtual void reset() = 0;
};

}  // namespace terkolo
