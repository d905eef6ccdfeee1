// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "display.h"
#include "game_events.h"

namespace terkolo {

enum class Phase { Setup, Playing, Over };

// One game of darts: the rules, played on the items of a Display. Each event
// handler does nothing when its control could not have raised the event in
// the current state (hidden group, disabled button or field).
class Game {
 public:
  explicit Game(Display& display);

  // Start, turns, reset
  void FormCreate();
  void Button3Click();
  // Advance to the next player. Runs only between two turns, which is where
  // the game itself calls it; called from outside in the middle of a turn it
  // does nothing, since the turn would be lost from the table.
  void DalsiHrac();
  void Button4Click();

  // Throw entry; key is a virtual-key code (terkolo::keys)
  void HodKeyDown(int key);

  // Match setup
  void Button1Click();
  void Button2Click();
  void Button5Click();
  void RadioButton1Click();
  void RadioButton2Click();
  void Edit2Change();
  bool UpDown2Changing();  // true: the step is allowed

  Phase phase() const { return phase_; }
  // Who is told what happens (the caller); none by default, and then a dart's
  // path is exactly what it was.
  void setEvents(GameEvents* events) { events_ = events; }
  // Empty when the game variables and the display hang together; otherwise
  // what does not.
  std::string checkConsistency() const;

  // The order draw reseeds from this source at every draw: the clock unless
  // replaced.
  using SeedSource = std::function<std::uint64_t()>;
  void setSeedSource(SeedSource source) { seedSource_ = std::move(source); }

  // Scores[k] for player k = 1 … N (slot 0 unused); -1 marks a placed player.
  std::vector<std::int32_t> Scores;
  std::int32_t CurrentPlayer = 0;
  std::int32_t FinishedCount = 0;
  std::string Winner;
  int RoundRow = -1;
  std::int32_t DartsThrown = 0;
  std::int32_t TurnSum = 0;
  std::int32_t Multiplier = 1;
  bool TargetTouched = false;

 private:
  int playerCount() const;
  bool classic() const;
  std::int32_t target() const;
  std::int32_t dartsPerTurn() const;
  bool validPlayer(std::int32_t k) const;

  void advance();
  void closeRound(int players);
  void place(int k);
  bool gameOver(int players) const;
  void finish();
  void beginTurn();

  void confirm();
  void setMultiplier(std::int32_t factor);
  void correct();
  void completeTurn(int k, bool voided);

  void proposeTarget(Item radio, std::int16_t position);

  std::string checkSetup() const;
  std::string checkRunning(int players) const;
  std::string checkTurn(int players) const;
  std::string checkPlayers(int players) const;

  Display& display_;
  Phase phase_ = Phase::Setup;
  SeedSource seedSource_;
  GameEvents* events_ = nullptr;
  std::mt19937 random_;
};

}  // namespace terkolo
