// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

namespace terkolo {

// The game as the board in the room shows it: plain data, read from the main
// window after every change and compared with the last, so the board repaints
// only what is new.
struct BoardState {
  enum class Stage { Setup, Playing, Over };

  struct Player {
    QString signature;
    int total = 0;         // Automat: the points still to go
    bool hasLast = false;  // a turn completed in this game
    int last = 0;          // its points, 0 when voided
    bool lastVoided = false;
    int place = 0;  // 1, 2, … once placed
    bool current = false;
    friend bool operator==(const Player&, const Player&) = default;
  };

  // A dart of the turn as typed: the value and the factor F2/F3 gave it.
  struct Dart {
    int value = 0;
    int multiplier = 1;
    int points() const { return value * multiplier; }
    friend bool operator==(const Dart&, const Dart&) = default;
  };

  Stage stage = Stage::Setup;
  bool classic = true;
  int target = 100;
  int dartsPerTurn = 3;
  int round = 0;                // 1, 2, … while playing
  std::vector<Player> players;  // in playing order
  std::vector<Dart> darts;      // of the player to throw
  int pendingMultiplier = 1;    // F2/F3 pressed for the next dart
  int turnSum = 0;
  QString winner;

  friend bool operator==(const BoardState&, const BoardState&) = default;
};

}  // namespace terkolo
