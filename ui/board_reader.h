// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <vector>

#include "board_state.h"

class TMain;

namespace terkolo {

// Follows the game of the main window for the board. The state is read again
// from the window and the game after every control event that may change the
// game, within the same handler, after the game has handled it: the board is
// up to date in the same pass of the event loop as the main window.
// Only reads: the main window behaves exactly as without a board.
class BoardReader : public QObject {
  Q_OBJECT

 public:
  explicit BoardReader(TMain& main, QObject* parent = nullptr);

  const BoardState& state() const { return state_; }
  // Reads the state again; emits changed() when it differs.
  void refresh();

 signals:
  void changed();

 protected:
  // The throw field's keys, seen before the game handles them: the value and
  // factor of a dart are gone from the window once it is confirmed.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  BoardState read() const;
  void readSetup(BoardState& s) const;
  void readPlayers(BoardState& s) const;
  int lastTurn(int player, bool& found) const;
  std::vector<BoardState::Dart> readDarts(const BoardState& s) const;
  void noteVoidedTurn(const BoardState& next);

  TMain& main_;
  BoardState state_;
  BoardState::Dart typed_;  // the dart being confirmed, as typed
  bool confirming_ = false;
  std::vector<bool> voided_;  // by player: the last turn was voided
};

}  // namespace terkolo
