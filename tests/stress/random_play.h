// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "choices.h"
#include "event.h"
#include "game.h"
#include "plain_display.h"
#include "play_watch.h"

namespace terkolo::stress {

// Plays the game at random through a PlainDisplay, as a scorer gone wild
// would: any roster text, any setting, any text and key in the throw field,
// start and reset at any moment. PlayWatch checks every step.
//
// AimAtGoal plays whole games: every accepted dart heads for the goal (rings
// 5 to 10; Automat at least 100 points or the exact checkout), mixed with
// keys and texts that count nothing, so each game must end within a known
// number of rounds.
class RandomPlay {
 public:
  enum class Mode { Anything, AimAtGoal };

  RandomPlay(Choices& choices, Mode mode);

  // Plays up to `events` events; stops early when the choices run out.
  // Empty when every check held; otherwise the event that broke one, what
  // broke, and the events before it.
  std::string run(long events);

  long events() const { return events_; }
  const PlayWatch& watch() const { return watch_; }

 private:
  Event next();
  Event anything();
  Event setupEvent();
  void planSetup();
  void planAimedDart();
  Event noise();

  std::string step(Event& event);
  void apply(Event& event);

  std::string anyChar();
  std::string signature();
  std::string throwText();
  std::string targetText();
  int anyKey();
  int throwKey();
  std::string existingSignature();

  Choices& choices_;
  Mode mode_;
  PlainDisplay display_;
  Game game_;
  PlayWatch watch_;
  std::deque<Event> planned_;
  std::deque<std::string> recent_;
  long events_ = 0;
};

}  // namespace terkolo::stress
