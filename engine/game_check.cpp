// SPDX-License-Identifier: GPL-3.0-or-later
// The whole-state consistency check of Game: what must hold between two
// operations, read back from the display the way a person would see it.
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "convert.h"
#include "game.h"

namespace terkolo {

namespace {

// Compares the game's variables with what the display shows and returns the first mismatch as
// text, or an empty string if there is none. checkConsistency() tests the roster and then branches
// on the phase, to checkSetup() or checkRunning(). The latter covers running and finished games,
// calls checkTurn() while a turn is open, and ends with checkPlayers(), which recomputes totals
// and places from the table cells. The order counts: sizes are tested before later steps index by
// player. Nothing is changed, but the state must be at rest between two operations.
constexpr int kMaxPlayers = 6;

// Indexed by the numeric value of Item, so the order must follow that enumeration. A name too few
// would still compile and leave an empty string at the end.
constexpr std::array<std::string_view, kItemCount> kItemNames = {
    "Hrac",    "SeznamHodu", "NasobekLabel", "Hod",    "Sum1",         "Sum2",        "Sum3",
    "Sum4",    "Sum5",       "Sum6",         "Pos1",   "Pos2",         "Pos3",        "Pos4",
    "Pos5",    "Pos6",       "Help",         "Label7", "GroupBox1",    "GroupBox2",   "Uvod",
    "Button3", "Button4",    "Edit2",        "Edit3",  "RadioButton1", "RadioButton2"};

std::string name(Item item) { return std::string(kItemNames[static_cast<std::size_t>(item)]); }

// A number exactly as the game writes one.
std::optional<std::int32_t> number(const std::string& text) {
  // Converting back and comparing refuses text that has the right value but another form, such as
  // a leading zero.
  const auto value = textToInt(text);
  if (!value || intToText(*value) != text) return std::nullopt;
  return value;
}

// A placed player as read from the display; round is the last table row with a number for that
// player, which is the round of the placing.
struct Placing {
  int place;
  int player;
  int round;
  std::int32_t score;
};

}  // namespace

// Phase::Over shares checkRunning() with Phase::Playing, since table, totals and places must still
// agree after the end.
std::string Game::checkConsistency() const {
  const int n = playerCount();
  if (display_.columnCount() < 1 || !display_.columnCaption(0).empty())
    return "the spacer column is missing";
  if (n > kMaxPlayers) return "more than 6 players";
  for (int k = 1; k <= n; ++k) {
    if (display_.columnCaption(k).empty())
      return "player " + std::to_string(k) + " has no signature";
  }
  return phase_ == Phase::Setup ? checkSetup() : checkRunning(n);
}

std::string Game::checkSetup() const {
  for (const Item item : {Item::GroupBox1, Item::GroupBox2, Item::Uvod}) {
    if (!display_.visible(item)) return "setup: " + name(item) + " hidden";
  }
  if (!display_.enabled(Item::Button3) || display_.enabled(Item::Button4))
    return "setup: wrong buttons enabled";
  for (const Item item : {Item::Hrac, Item::SeznamHodu, Item::Hod, Item::Help}) {
    if (display_.visible(item)) return "setup: " + name(item) + " visible";
  }
  // Covers all six slots and not just the roster, so leftovers of a larger earlier match are
  // noticed.
  for (int k = 1; k <= kMaxPlayers; ++k) {
    if (display_.visible(sumItem(k))) return "setup: " + name(sumItem(k)) + " visible";
    if (!display_.text(posItem(k)).empty()) return "setup: " + name(posItem(k)) + " not empty";
  }
  if (display_.rowCount() != 0) return "setup: the table has rows";
  return {};
}

std::string Game::checkRunning(int players) const {
  if (players < 2) return "a game with fewer than 2 players";
  // Slot 0 is unused, hence the extra element. checkPlayers() reads Scores[k] without a bounds
  // test and depends on this one.
  if (Scores.size() != static_cast<std::size_t>(players) + 1) return "Scores has the wrong size";
  for (const Item item : {Item::GroupBox1, Item::GroupBox2, Item::Uvod}) {
    if (display_.visible(item)) return name(item) + " visible during a game";
  }
  if (display_.enabled(Item::Button3) || !display_.enabled(Item::Button4))
    return "wrong buttons enabled during a game";
  if (!display_.visible(Item::Hrac)) return "Hrac hidden during a game";
  for (int k = 1; k <= kMaxPlayers; ++k) {
    // A total must be visible exactly when its player exists: with 3 players, Sum1 to Sum3 are
    // shown and Sum4 to Sum6 hidden.
    if (display_.visible(sumItem(k)) != (k <= players))
      return name(sumItem(k)) + (k <= players ? " hidden" : " shown for an absent player");
    if (k > players && !display_.text(posItem(k)).empty())
      return name(posItem(k)) + " set for an absent player";
  }

  const int rows = display_.rowCount();
  // closeRound() appends a row and stores its index, so the current round is the last row.
  if (rows < 1 || RoundRow != rows - 1) return "RoundRow is not the last row";
  const bool over = phase_ == Phase::Over;
  for (int r = 0; r < rows; ++r) {
    const int cells = display_.cellCount(r);
    if (cells > players) return "row " + std::to_string(r) + " has too many cells";
    // Only a checkout closes a round early, and it ends the game.
    const bool closedEarly = over && !classic() && r == rows - 2;
    // Closing a round opens a new row even when the game ends, so the round cut short by a
    // checkout is the last but one: with 5 rows, row 3. Other rows before the last need a cell for
    // each player, blank ones included.
    if (r < rows - 1 && cells != players && !closedEarly)
      return "row " + std::to_string(r) + " is not complete";
  }

  if (over) {
    for (const Item item : {Item::SeznamHodu, Item::Hod, Item::Label7, Item::Help}) {
      if (display_.visible(item)) return "over: " + name(item) + " visible";
    }
    if (Winner.empty() || display_.text(Item::Hrac) != Winner ||
        display_.fontColor(Item::Hrac) != colors::clBlue)
      return "over: Hrac does not show the winner in blue";
    if (!gameOver(players)) return "over, but the game-over test fails";
    if (display_.cellCount(RoundRow) != 0) return "over: the last row is not empty";
    // The last thrower's total may still be red, because finish() does not recolour it; it is blue
    // instead if that player was placed.
    int red = 0;
    for (int k = 1; k <= players; ++k) red += display_.color(sumItem(k)) == colors::clRed ? 1 : 0;
    if (red > 1) return "over: more than one total is red";
  } else if (const std::string problem = checkTurn(players); !problem.empty()) {
    return problem;
  }
  return checkPlayers(players);
}

std::string Game::checkTurn(int players) const {
  for (const Item item : {Item::SeznamHodu, Item::Hod, Item::Help}) {
    if (!display_.visible(item)) return "playing: " + name(item) + " hidden";
  }
  if (!display_.enabled(Item::Hod)) return "playing: Hod disabled";
  // Label7 belongs to Automat, so equal values of visibility and classic() are the error.
  if (display_.visible(Item::Label7) == classic()) return "playing: Label7 wrong for the mode";
  if (display_.fontColor(Item::Hrac) != colors::clRed) return "playing: Hrac not red";
  if (gameOver(players)) return "playing, but the game-over test holds";
  if (!validPlayer(CurrentPlayer) || Scores[CurrentPlayer] == -1)
    return "CurrentPlayer is not an unplaced player";
  if (display_.text(Item::Hrac) != display_.columnCaption(CurrentPlayer))
    return "Hrac does not name the current player";
  // Earlier players have a cell in this row, a number or a blank, and the current one has none
  // yet: while player 3 throws, the row holds 2 cells.
  if (display_.cellCount(RoundRow) != CurrentPlayer - 1)
    return "the round row does not end before the current player";
  // Reaching the limit completes the turn within the same key press, so between operations the
  // count stays below it.
  if (DartsThrown < 0 || DartsThrown >= dartsPerTurn()) return "DartsThrown out of range";
  if (Multiplier < 1 || Multiplier > 3 || (classic() && Multiplier != 1))
    return "Multiplier out of range";
  const bool shown = display_.visible(Item::NasobekLabel);
  if (shown != (Multiplier != 1) ||
      (shown && display_.text(Item::NasobekLabel) != intToText(Multiplier) + "x"))
    return "NasobekLabel does not show the multiplier";

  const std::string list = display_.text(Item::SeznamHodu);
  std::int32_t count = 0, sum = 0;
  // Splits the list that confirm() builds, in which a separator follows each value, the last one
  // too. From "20, 5, " it reads 20 and 5, giving a count of 2 and a sum of 25; text without a
  // closing separator is an error.
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = list.find(", ", at);
    if (end == std::string::npos) return "SeznamHodu is not a list of values";
    const auto value = number(list.substr(at, end - at));
    if (!value || *value < 0) return "SeznamHodu holds a bad value";
    ++count;
    sum += *value;
    at = end + 2;
  }
  if (count != DartsThrown || sum != TurnSum)
    return "SeznamHodu does not match DartsThrown and TurnSum";
  for (int k = 1; k <= players; ++k) {
    if ((display_.color(sumItem(k)) == colors::clRed) != (k == CurrentPlayer))
      return "the red total is not the current player's";
  }
  return {};
}

// Recomputes each player's total from the table, compares it with label, colours and Scores, and
// collects the placed players so that their order can be tested at the end.
std::string Game::checkPlayers(int players) const {
  const bool isClassic = classic();
  const std::int32_t goal = target();
  std::vector<Placing> placings;
  for (int k = 1; k <= players; ++k) {
    const std::string who = "player " + std::to_string(k) + ": ";
    const auto label = number(display_.text(sumItem(k)));
    if (!label) return who + "total is not a number";
    const bool placed = Scores[k] == -1;
    const std::string pos = display_.text(posItem(k));
    const bool blue = display_.color(sumItem(k)) == colors::clBlue &&
                      display_.fontColor(sumItem(k)) == colors::clWhite;
    if (placed != blue) return who + "blue total and placing disagree";
    if (placed == pos.empty()) return who + "place label and placing disagree";

    std::int32_t sum = 0;
    int lastRound = -1;
    bool sawEmpty = false;
    for (int r = 0; r < display_.rowCount(); ++r) {
      // The current row can be shorter than the roster; a missing cell means that the player has
      // not thrown there yet, unlike a blank one.
      if (display_.cellCount(r) < k) continue;
      const std::string cell = display_.cell(r, k);
      if (cell.empty()) {
        // Blanks are written only for placed players, so once one is seen, a number further down
        // is an error.
        sawEmpty = true;
        continue;
      }
      const auto value = number(cell);
      if (sawEmpty || !value || *value < 0) return who + "bad cell in row " + std::to_string(r);
      sum += *value;
      lastRound = r;
    }
    if (sawEmpty && !placed) return who + "empty cell for an unplaced player";
    // Automat counts down from the target: with 200 and cells 60, 0 and 45, the label must read
    // 95. Classic totals are the plain sum, 105.
    if (*label != (isClassic ? sum : goal - sum)) return who + "total does not match the cells";

    if (placed) {
      if (isClassic ? *label < goal : *label != 0) return who + "placed without reaching the goal";
      // Place labels look like "2.", so the dot is cut off before the number is read; a lone dot
      // is refused.
      const auto place = pos.size() > 1 && pos.back() == '.' ? number(pos.substr(0, pos.size() - 1))
                                                             : std::nullopt;
      if (!place || *place < 1 || *place > FinishedCount) return who + "bad place label";
      placings.push_back({*place, k, lastRound, *label});
      continue;
    }
    if (Scores[k] != *label) return who + "Scores and total differ";
    if (display_.fontColor(sumItem(k)) != colors::clBlack) return who + "total font not black";
    const Color back = display_.color(sumItem(k));
    if (back != colors::clSilver && back != colors::clRed) return who + "total has a wrong colour";
    // In classic mode a player who has thrown this round may stand at the goal unplaced until the
    // round closes: with target 100, player 1 may show 104 while player 2 throws. Players from the
    // current one on were judged when the last round closed. Automat has no such gap, because
    // reaching 0 closes the round at once.
    const bool settled = phase_ == Phase::Over || k >= CurrentPlayer;
    if (isClassic ? settled && *label >= goal : *label <= 0)
      return who + "reached the goal but is not placed";
  }

  if (static_cast<std::int32_t>(placings.size()) != FinishedCount)
    return "FinishedCount does not count the placed players";
  // Sorted by place, so each neighbouring pair can be tested against the ranking rule.
  std::sort(placings.begin(), placings.end(),
            [](const Placing& a, const Placing& b) { return a.place < b.place; });
  for (std::size_t i = 0; i < placings.size(); ++i) {
    // Sorted places must read 1, 2, 3 and so on; a repeat or a gap breaks the match with the
    // index.
    if (placings[i].place != static_cast<int>(i) + 1) return "places have gaps or repeats";
    if (i == 0) continue;
    const Placing& a = placings[i - 1];
    const Placing& b = placings[i];
    const bool better = isClassic ? a.score > b.score : a.score < b.score;
    // An earlier round wins, then the better score, then the lower player number, which mirrors
    // the stable ranking in closeRound(). For two players placed in the same classic round, 110
    // must come before 104.
    const bool inOrder =
        a.round < b.round ||
        (a.round == b.round && (better || (a.score == b.score && a.player < b.player)));
    if (!inOrder) return "places are not in ranking order";
  }
  // Without placed players Winner has to be empty, as Button3Click() leaves it.
  const std::string first = placings.empty() ? "" : display_.columnCaption(placings[0].player);
  if (Winner != first) return "Winner is not the player placed first";
  return {};
}

}  // namespace terkolo
