// SPDX-License-Identifier: GPL-3.0-or-later
#include "play_watch.h"

#include <algorithm>
#include <climits>

#include "convert.h"

namespace terkolo::stress {

namespace {

// Stands for text that is not a number. It lies far below any place, so the range tests on cells
// and places reject it without a separate check.
constexpr std::int32_t kBad = INT32_MIN;

// A number exactly as the game writes one, or kBad.
std::int32_t number(const std::string& text) {
  // The round trip through intToText demands the exact spelling. A text like "007" gives kBad even
  // if textToInt reads it as 7, since 7 is written back as "7".
  const auto value = textToInt(text);
  return value && intToText(*value) == text ? *value : kBad;
}

// The range test takes in every code from F2 to F5. Any other key must leave the game as it was,
// which changesNothing relies on.
bool handledKey(int key) {
  return key == keys::Enter || key == keys::Space || (key >= keys::F2 && key <= keys::F5);
}

bool multiplierKey(int key) { return key >= keys::F2 && key <= keys::F4; }

// Cuts at the last " errors ", so the same word earlier in the dump does no harm. If it is absent,
// rfind gives npos and the whole dump is kept.
std::string withoutErrors(const std::string& dump) {
  return dump.substr(0, dump.rfind(" errors "));
}

std::string player(int k) { return "player " + std::to_string(k) + ": "; }

}  // namespace

// Column 0 is not a player, so column k belongs to player k, and the same 1-based k indexes
// Scores, posItem and sumItem.
std::vector<std::string> PlayWatch::roster() const {
  std::vector<std::string> names;
  for (int c = 1; c < display_.columnCount(); ++c) names.push_back(display_.columnCaption(c));
  return names;
}

std::int32_t PlayWatch::label(int k) const { return number(display_.text(sumItem(k))); }

// Must run before the event, because it judges by the phase and settings of that moment. A true
// answer makes checkEvent compare whole dumps instead of looking for one particular effect.
bool PlayWatch::changesNothing(const Event& event) const {
  const Phase phase = game_.phase();
  switch (event.kind) {
    case Event::Kind::Throw:
    case Event::Kind::Key:
      return phase != Phase::Playing || !handledKey(event.key) ||
             (display_.checked(Item::RadioButton1) && multiplierKey(event.key));
    case Event::Kind::Start:
      // Fewer than 3 columns means fewer than 2 players, as column 0 is not one. Such a start is
      // refused, with one error reported.
      return phase != Phase::Setup || display_.columnCount() < 3;
    case Event::Kind::Reset:
      return phase == Phase::Setup;
    case Event::Kind::Advance:
      return true;  // only the game itself may move to the next player
    default:
      return phase != Phase::Setup;  // settings and roster are hidden during a game
  }
}

// Call this right before the event and after() right behind it. The later checks measure every
// change against this snapshot, and the dump is taken only when nothing is expected to change.
void PlayWatch::before(const Event& event) {
  Snapshot& b = before_;
  b.phase = game_.phase();
  b.roster = roster();
  b.scores = game_.Scores;
  b.currentPlayer = game_.CurrentPlayer;
  b.dartsThrown = game_.DartsThrown;
  b.turnSum = game_.TurnSum;
  b.multiplier = game_.Multiplier;
  b.list = display_.text(Item::SeznamHodu);
  b.field = display_.text(Item::Hod);
  b.rows = display_.rowCount();
  b.classic = display_.checked(Item::RadioButton1);
  b.target = target();
  b.darts = darts();
  b.errors = display_.errors().size();
  b.unchanged = changesNothing(event);
  b.dump = b.unchanged ? display_.dump() : std::string();
}

// Returns the first problem found, or an empty string. On leaving Setup, checkStart has to come
// first: it stores the settings and sizes placedFrom_, which checkAlways then takes as the truth
// for this game.
std::string PlayWatch::after(const Event& event) {
  if (const std::string problem = game_.checkConsistency(); !problem.empty()) return problem;
  if (before_.phase == Phase::Setup && game_.phase() != Phase::Setup) {
    if (const std::string problem = checkStart(); !problem.empty()) return problem;
  }
  if (const std::string problem = checkAlways(); !problem.empty()) return problem;
  return checkEvent(event);
}

// ---- What holds after any event

std::string PlayWatch::checkAlways() {
  const int n = display_.columnCount() - 1;
  if (n < 0 || n > 6) return "roster of " + std::to_string(n);
  if (game_.phase() == Phase::Setup) return {};
  // placedFrom_ was sized at the start with an unused slot 0, so its size is the number of players
  // plus one for as long as the roster stands still.
  if (static_cast<int>(placedFrom_.size()) != n + 1) return "the roster changed during a game";
  if (display_.checked(Item::RadioButton1) != classic_ || target() != target_ || darts() != darts_)
    return "settings changed during a game";
  if (game_.phase() == Phase::Playing &&
      (!display_.visible(Item::Hod) || !display_.enabled(Item::Hod) ||
       !display_.hasFocus(Item::Hod)))
    return "playing, but the throw field is not ready for the next dart";
  // Places come before the table, since checkPlaces fills placedFrom_ and checkTable reads it.
  // checkEnd can then rely on FinishedCount, already matched with the places shown.
  if (std::string problem = checkPlaces(n); !problem.empty()) return problem;
  if (std::string problem = checkTable(n); !problem.empty()) return problem;
  return checkEnd(n);
}

std::string PlayWatch::checkTable(int players) {
  const int rows = display_.rowCount();
  for (int r = 0; r < rows; ++r) {
    if (display_.cellCount(r) > players) return "row " + std::to_string(r) + " has too many cells";
  }
  for (int k = 1; k <= players; ++k) {
    std::int32_t sum = 0;
    for (int r = 0; r < rows; ++r) {
      // A row still being played is shorter than the roster; players whose turn has not come have
      // no cell in it yet.
      if (display_.cellCount(r) < k) continue;
      const std::string cell = display_.cell(r, k);
      // From the row stored in placedFrom_ on, a placed player throws no more. With placedFrom_ 2,
      // rows 0 and 1 count towards the sum and row 2 must be blank.
      if (placedFrom_[k] >= 0 && r >= placedFrom_[k]) {
        if (!cell.empty()) return player(k) + "placed, yet threw in row " + std::to_string(r);
        continue;
      }
      const std::int32_t value = number(cell);
      if (value == kBad || value < 0) return player(k) + "bad cell '" + cell + "'";
      sum += value;
    }
    const std::int32_t total = label(k);
    // Classic counts up from 0, the other mode down from the target: with target 301 and cells 60
    // and 45 the label must read 196.
    if (total != (classic_ ? sum : target_ - sum)) return player(k) + "total is not its cells";
    if (!classic_ && total < 0) return player(k) + "below zero";
    const std::int32_t score = game_.Scores[k];
    // A score of -1 is exempt from this comparison, but the label must still agree with the cells.
    if (score != -1 && score != total) return player(k) + "score and total differ";
  }
  return {};
}

std::string PlayWatch::checkPlaces(int players) {
  std::vector<bool> taken(players + 1, false);
  int placed = 0, first = 0;
  for (int k = 1; k <= players; ++k) {
    const std::string pos = display_.text(posItem(k));
    if (pos.empty()) {
      if (placedFrom_[k] >= 0) return player(k) + "lost its place";
      continue;
    }
    const std::int32_t place = pos.back() == '.' ? number(pos.substr(0, pos.size() - 1)) : kBad;
    // The range is tested first, so kBad or too large a place never reaches the index into taken.
    if (place < 1 || place > players || taken[place]) return "place '" + pos + "' repeated or bad";
    taken[place] = true;
    ++placed;
    if (place == 1) first = k;
    // A place seen for the first time must come with a new row. If the table grew from 3 rows to
    // 4, placedFrom_ becomes 3, the index of the new row. After that the place may not vanish.
    if (placedFrom_[k] < 0) {
      if (display_.rowCount() <= before_.rows) return player(k) + "placed outside a round end";
      placedFrom_[k] = display_.rowCount() - 1;
    }
  }
  // Places must run from 1 without holes. If only "1." and "3." are shown, placed is 2 and the
  // loop stops at the missing 2.
  for (int p = 1; p <= placed; ++p) {
    if (!taken[p]) return "places have a gap at " + std::to_string(p);
  }
  if (game_.FinishedCount != placed) return "FinishedCount is not the number placed";
  if (game_.Winner != (first ? display_.columnCaption(first) : std::string()))
    return "the winner is not the player placed first";
  return {};
}

std::string PlayWatch::checkEnd(int players) {
  const bool over = game_.phase() == Phase::Over;
  const int placed = game_.FinishedCount;
  // Classic ends once at most one player is unplaced, so with 4 players at the third place. The
  // other mode ends with the first place.
  if (over != (classic_ ? placed >= players - 1 : placed >= 1))
    return over ? "over too early" : "not over, though the goal is met";
  // Counted only on the step from Playing to Over, so later events in a finished game do not count
  // it again.
  if (over && before_.phase == Phase::Playing) ++gamesOver_;
  const int rows = display_.rowCount();
  if (!over && roundBound_ > 0 && rows > roundBound_)
    return "a game aimed at the goal still runs in round " + std::to_string(rows) + ", bound " +
           std::to_string(roundBound_);
  return {};
}

// ---- What the event itself must have done

std::string PlayWatch::checkEvent(const Event& event) {
  if (before_.unchanged) {
    const bool refused = event.kind == Event::Kind::Start && before_.phase == Phase::Setup;
    if (refused && display_.errors().size() != before_.errors + 1)
      return "start with fewer than 2 players not reported";
    // A refused start adds an error, so the error part is left out here and the error count is
    // checked by itself.
    if (withoutErrors(display_.dump()) != withoutErrors(before_.dump)) return "changed something";
    if (!refused && display_.errors().size() != before_.errors) return "reported an error";
    return {};
  }
  if (display_.errors().size() != before_.errors) return "reported an error";
  switch (event.kind) {
    case Event::Kind::Add:
    case Event::Kind::Remove:
    case Event::Kind::Draw:
      return checkRoster(event);
    case Event::Kind::Reset:
      return checkReset();
    case Event::Kind::Throw:
    case Event::Kind::Key:
      // Throw and Key are judged alike, by the key. Unhandled keys were dealt with above, so only
      // F2 to F5 go on to checkKey.
      if (event.key == keys::Enter || event.key == keys::Space) return checkThrow(event);
      return checkKey(event);
    default:
      break;
  }
  return roster() == before_.roster ? std::string() : "the roster changed";
}

std::string PlayWatch::checkRoster(const Event& event) const {
  std::vector<std::string> expected = before_.roster;
  const std::string field = event.fieldText;
  bool done = false;
  // A name already on the roster is accepted again, and a full roster of 6 takes no more.
  if (event.kind == Event::Kind::Add && !field.empty() && expected.size() < 6) {
    expected.push_back(field);
    done = true;
  }
  if (event.kind == Event::Kind::Remove && !field.empty()) {
    // Only the first match goes: removing A from A, B, A leaves B, A.
    const auto found = std::find(expected.begin(), expected.end(), field);
    if (found != expected.end()) {
      expected.erase(found);
      done = true;
    }
  }
  std::vector<std::string> now = roster();
  // A draw may give any order, so both lists are sorted and only the names and their number are
  // compared. After Add and Remove the order counts, and the field is emptied only if the press
  // took effect.
  if (event.kind == Event::Kind::Draw) {
    std::sort(expected.begin(), expected.end());
    std::sort(now.begin(), now.end());
  } else if (display_.text(Item::Edit3) != (done ? std::string() : field)) {
    return "the signature field holds '" + display_.text(Item::Edit3) + "'";
  }
  return now == expected ? std::string() : "the roster is not as expected";
}

std::string PlayWatch::checkStart() {
  const int n = display_.columnCount() - 1;
  classic_ = display_.checked(Item::RadioButton1);
  target_ = target();
  darts_ = darts();
  placedFrom_.assign(n + 1, -1);
  ++gamesStarted_;
  const std::int32_t perRound = darts_ * (classic_ ? classicDart_ : automatDart_);
  // Rounds up: 3 darts of 20 make 60 a round, so target 301 gives (301 + 59) / 60 = 6 rounds. A
  // bound of 0 switches the check in checkEnd off.
  roundBound_ = perRound > 0 ? (target_ + perRound - 1) / perRound : 0;
  if (game_.phase() != Phase::Playing || display_.rowCount() != 1) return "start: not round 1";
  if (roster() != before_.roster) return "start: the roster changed";
  for (int k = 1; k <= n; ++k) {
    if (label(k) != (classic_ ? 0 : target_)) return player(k) + "does not start afresh";
  }
  if (game_.CurrentPlayer != 1 || !game_.Winner.empty()) return "start: not player 1's turn";
  return {};
}

std::string PlayWatch::checkReset() const {
  if (game_.phase() != Phase::Setup || display_.rowCount() != 0) return "reset: not back in setup";
  return roster() == before_.roster ? std::string() : "reset: the roster changed";
}

std::string PlayWatch::checkThrow(const Event& event) const {
  const auto read = textToInt(event.fieldText);
  const std::int32_t limit = classic_ ? 10 : 100;
  // A rejected value uses up no dart and keeps the multiplier, but the throw field is still
  // emptied.
  if (!read || *read < 0 || *read > limit) {
    const bool unchanged =
        game_.DartsThrown == before_.dartsThrown && game_.TurnSum == before_.turnSum &&
        game_.Multiplier == before_.multiplier && game_.CurrentPlayer == before_.currentPlayer &&
        display_.text(Item::SeznamHodu) == before_.list;
    if (!unchanged || !display_.text(Item::Hod).empty()) return "a rejected value counted";
    return {};
  }
  const int k = before_.currentPlayer;
  // The score stays as it was when the turn began, and the darts since then are in turnSum, so
  // what remains is score - sum.
  const std::int32_t score = before_.scores[k], sum = before_.turnSum;
  const std::int32_t points = *read * before_.multiplier;
  // Overshooting voids the whole turn. With score 50, sum 20 and a dart of 40 the cell reads 0 and
  // the total stays 50. A dart of 30 instead wins, with cell 50 and total 0, even if darts are
  // left.
  if (!classic_ && score - sum - points < 0) return checkTurnEnd(k, 0, score);  // void turn
  if (!classic_ && score - sum == points) {
    const bool won = game_.phase() == Phase::Over && display_.text(posItem(k)) == "1." &&
                     game_.Winner == display_.columnCaption(k);
    if (!won) return "checkout did not win";
    return checkTurnEnd(k, sum + points, 0);
  }
  if (before_.dartsThrown + 1 == darts_)
    return checkTurnEnd(k, sum + points, classic_ ? score + sum + points : score - sum - points);
  // In mid-turn the dart joins the sum and the list, while the multiplier falls back to 1, since
  // it holds for one dart.
  const bool counted = game_.CurrentPlayer == k && game_.DartsThrown == before_.dartsThrown + 1 &&
                       game_.TurnSum == sum + points && game_.Multiplier == 1 &&
                       display_.text(Item::SeznamHodu) == before_.list + intToText(points) + ", " &&
                       display_.text(Item::Hod).empty() && !display_.visible(Item::NasobekLabel);
  return counted ? std::string() : "the dart was not counted as it should be";
}

std::string PlayWatch::checkTurnEnd(int k, std::int32_t cell, std::int32_t score) const {
  // The cell is looked up in the row that was current before the dart, because the end of a round
  // may have added a new one.
  const int row = before_.rows - 1;
  if (display_.cellCount(row) < k || display_.cell(row, k) != intToText(cell))
    return player(k) + "turn cell should read " + intToText(cell);
  if (label(k) != score) return player(k) + "total should read " + intToText(score);
  // While the game goes on, at least two players are unplaced, so the turn must pass to someone
  // else. Once it is over, no next turn is expected.
  if (game_.phase() == Phase::Playing &&
      (game_.CurrentPlayer == k || game_.DartsThrown != 0 || game_.TurnSum != 0 ||
       !display_.text(Item::SeznamHodu).empty()))
    return "the next turn did not begin";
  return {};
}

std::string PlayWatch::checkKey(const Event& event) const {
  const bool turnKept = game_.DartsThrown == before_.dartsThrown &&
                        game_.TurnSum == before_.turnSum &&
                        display_.text(Item::SeznamHodu) == before_.list;
  // F5 drops all darts of the turn but keeps the chosen multiplier and the text typed so far.
  if (event.key == keys::F5) {
    const bool cleared =
        game_.DartsThrown == 0 && game_.TurnSum == 0 && display_.text(Item::SeznamHodu).empty() &&
        game_.Multiplier == before_.multiplier && display_.text(Item::Hod) == before_.field;
    return cleared ? std::string() : "correction did not clear the turn alone";
  }
  // F4 sets the factor back to 1, and the label is shown only for 2 and 3.
  const std::int32_t factor = event.key == keys::F2 ? 2 : event.key == keys::F3 ? 3 : 1;
  const bool shown = display_.visible(Item::NasobekLabel);
  if (!turnKept || game_.Multiplier != factor || shown != (factor != 1) ||
      (shown && display_.text(Item::NasobekLabel) != intToText(factor) + "x"))
    return "multiplier key not applied";
  return {};
}

}  // namespace terkolo::stress
