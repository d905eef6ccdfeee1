// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game_events.h"

namespace terkolo {

// Turns what a game tells into what a caller says in Czech: one announcement
// per action of the scorer, handed over once the next player is known or the
// game is over. Reset asks for silence instead.
class Announcer : public GameEvents {
 public:
  using Say = std::function<void(const std::string&)>;
  using Silence = std::function<void()>;
  Announcer(Say say, Silence silence);

  void started(bool classic, std::int32_t target) override;
  void turnCompleted(const TurnReport& turn) override;
  void placed(const std::string& signature, int place) override;
  void turnBegun(const std::string& signature) override;
  void finished(const std::string& winner) override;
  void reset() override;

 private:
  void add(const std::string& sentence);
  void handOver();

  Say say_;
  Silence silence_;
  bool winnerSaid_ = false;  // in the announcement being made
  std::string pending_;
};

// Sentences of the caller's own state.
inline constexpr const char* kCallerOn = "Hlasatel zapnut.";

}  // namespace terkolo
