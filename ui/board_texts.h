// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

#include "board_state.h"

namespace terkolo {

// What the board says, in Czech, before it is laid out: a card per player and
// the bands above and below the cards. An empty text is not shown.
struct BoardTexts {
  enum class Tone { Plain, Current, Placed };  // silver, red, blue as in the main window

  struct Card {
    QString signature;
    QString place;    // "1."
    QString caption;  // "Body" or "Zbývá"
    QString total;
    QString last;  // the last completed turn
    Tone tone = Tone::Plain;
  };

  QString title;  // "Kolo 3"
  QString mode;   // "Automat · od 301 · 3 šipky"
  std::vector<Card> cards;
  QString notice;  // in place of cards: no players yet
  QString who;     // the player to throw
  QString darts;   // the turn's darts so far
  QString sum;     // the turn's sum so far
  QString winner;  // at the end, in place of the turn

  static BoardTexts of(const BoardState& state);
  // "3×20" for a dart doubled or trebled, "20" otherwise.
  static QString dart(const BoardState::Dart& dart);
};

}  // namespace terkolo
