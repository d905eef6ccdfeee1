// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "event.h"
#include "game.h"
#include "plain_display.h"

namespace terkolo::stress {

// Checks a game after every event: the game's own consistency check, the
// rules that hold at any moment, and what the event itself must have done
// (compared with a snapshot taken just before it).
class PlayWatch {
 public:
  PlayWatch(const Game& game, const PlainDisplay& display) : game_(game), display_(display) {}

  // The caller aims every dart at the goal, each bringing at least this much
  // (Automat: or the checkout): every game started from now on must end
  // within the rounds that allows.
  void expectAimedPlay(std::int32_t classicDart, std::int32_t automatDart) {
    classicDart_ = classicDart;
    automatDart_ = automatDart;
  }

  void before(const Event& event);
  // Empty when everything holds; otherwise what does not.
  std::string after(const Event& event);

  long gamesOver() const { return gamesOver_; }
  long gamesStarted() const { return gamesStarted_; }

 private:
  struct Snapshot {
    Phase phase;
    std::vector<std::string> roster;
    std::vector<std::int32_t> scores;
    std::int32_t currentPlayer, dartsThrown, turnSum, multiplier;
    std::string list, field;
    int rows;
    bool classic;
    std::int32_t target, darts;
    std::size_t errors;
    bool unchanged;    // the event must change nothing
    std::string dump;  // only for events that must change nothing
  };

  std::string checkAlways();
  std::string checkTable(int players);
  std::string checkPlaces(int players);
  std::string checkEnd(int players);
  std::string checkEvent(const Event& event);
  std::string checkRoster(const Event& event) const;
  std::string checkStart();
  std::string checkReset() const;
  std::string checkThrow(const Event& event) const;
  std::string checkTurnEnd(int k, std::int32_t cell, std::int32_t expectedScore) const;
  std::string checkKey(const Event& event) const;
  bool changesNothing(const Event& event) const;

  std::vector<std::string> roster() const;
  std::int32_t label(int k) const;
  std::int32_t target() const { return display_.position(Spinner::UpDown2); }
  std::int32_t darts() const { return display_.position(Spinner::UpDown1); }

  const Game& game_;
  const PlainDisplay& display_;
  Snapshot before_{};
  // Per game: the row from which each placed player has only empty cells.
  std::vector<int> placedFrom_;
  bool classic_ = true;
  std::int32_t target_ = 0, darts_ = 0;
  std::int32_t classicDart_ = 0, automatDart_ = 0;
  int roundBound_ = 0;  // 0: no bound
  long gamesOver_ = 0, gamesStarted_ = 0;
};

}  // namespace terkolo::stress
