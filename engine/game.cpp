// SPDX-License-Identifier: GPL-3.0-or-later
#include "game.h"

#include <chrono>
#include <utility>

#include "convert.h"
#include "utf8.h"

namespace terkolo {

namespace {

// Runs a darts match on the items of a display, from roster and settings through throw entry to
// the final placing. The display is part of the state: mode, target and darts per turn are read
// from it when needed, and players are its table columns after the spacer. Button3Click starts
// play by calling advance(), which closes a round when the last player is passed and otherwise
// opens the next turn. HodKeyDown passes darts to confirm(); the last dart of a turn leads through
// completeTurn() and DalsiHrac() back to advance(). Button4Click returns to setup and empties the
// table, which the next start relies on.
constexpr std::string_view kTooFewPlayers = "Nejprve nadefinujte alespoň 2 hráče";
constexpr int kMaxPlayers = 6;
constexpr int kColumnWidth = 37;
constexpr std::size_t kSignatureLength = 2;
constexpr std::int32_t kClassicLimit = 10;
constexpr std::int32_t kAutomatLimit = 100;
// Past every player number, so the next advance closes the round.
constexpr std::int32_t kRoundStart = 10;
// Stored as the current player after an Automat checkout. The increment in advance() makes it 10,
// above the limit of 6 players, so the round closes at once and later players get no turn in it.
constexpr std::int32_t kCheckout = 9;
// Cannot collide with a real score: classic totals only grow from 0, and an Automat throw that
// would go below 0 is voided.
constexpr std::int32_t kPlaced = -1;

std::uint64_t clockSeed() {
  return static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace

// Keeps a reference, so the display must outlive the game.
Game::Game(Display& display) : display_(display), seedSource_(clockSeed) {}

// Column 0 is a spacer, so 4 columns mean 3 players; a table without columns gives 0 rather than
// -1.
int Game::playerCount() const {
  return display_.columnCount() > 0 ? display_.columnCount() - 1 : 0;
}

bool Game::classic() const { return display_.checked(Item::RadioButton1); }

std::int32_t Game::target() const { return display_.position(Spinner::UpDown2); }

std::int32_t Game::dartsPerTurn() const { return display_.position(Spinner::UpDown1); }

// The check against Scores matters because the roster can change during setup while Scores still
// has the size of the last match, or is empty before the first one.
bool Game::validPlayer(std::int32_t k) const {
  return k >= 1 && k <= playerCount() && static_cast<std::size_t>(k) < Scores.size();
}

// ---- Start, turns, reset

void Game::FormCreate() { TargetTouched = false; }

void Game::Button3Click() {
  if (!display_.enabled(Item::Button3)) return;
  const int n = playerCount();
  if (n < 2) {
    display_.showError(kTooFewPlayers);
    return;
  }
  if (n > kMaxPlayers) return;  // the roster buttons never let it grow this far
  Winner.clear();
  display_.setFontColor(Item::Hrac, colors::clRed);
  display_.setVisible(Item::GroupBox1, false);
  display_.setVisible(Item::GroupBox2, false);
  // Uvod copies the state of GroupBox1, so this has to follow the line that hides the group.
  display_.setVisible(Item::Uvod, display_.visible(Item::GroupBox1));
  display_.setEnabled(Item::Button3, false);
  display_.setEnabled(Item::Button4, true);
  for (const Item item : {Item::Hrac, Item::Help, Item::SeznamHodu, Item::Hod})
    display_.setVisible(item, true);
  display_.setVisible(Item::Label7, !classic());
  for (int k = 1; k <= n; ++k) display_.setVisible(sumItem(k), true);
  for (int k = 1; k <= kMaxPlayers; ++k) {
    display_.setColor(sumItem(k), colors::clSilver);
    display_.setFontColor(sumItem(k), colors::clBlack);
  }
  const std::int32_t start = classic() ? 0 : target();
  // One slot more than there are players, so that player k is found at Scores[k] without an
  // offset.
  Scores.assign(n + 1, start);
  Scores[0] = 0;
  for (int k = 1; k <= n; ++k) display_.setText(sumItem(k), intToText(start));
  // advance() raises this to 11, which is past the last player, so closeRound() opens the first
  // table row and sets player 1. The first round thus needs no code of its own.
  CurrentPlayer = kRoundStart;
  FinishedCount = 0;
  // Must precede advance(), which may already end the game and set Phase::Over.
  phase_ = Phase::Playing;
  if (events_) events_->started(classic(), target());
  advance();
}

// A disabled Hod marks the gap between two turns: completeTurn() disables it and beginTurn()
// enables it again.
void Game::DalsiHrac() {
  if (phase_ == Phase::Playing && !display_.enabled(Item::Hod)) advance();
}

// Closing the round comes before the game-over test because players are placed there, and before
// the turn because it sets CurrentPlayer back to 1. Placed players are skipped by recursion, which
// ends because a classic game that goes on has at least two unplaced players.
void Game::advance() {
  display_.setVisible(Item::NasobekLabel, false);
  ++CurrentPlayer;
  const int n = playerCount();
  if (CurrentPlayer > n) closeRound(n);
  if (gameOver(n)) {
    finish();
    return;
  }
  if (!validPlayer(CurrentPlayer)) return;
  if (Scores[CurrentPlayer] == kPlaced) {
    // Cells are appended from left to right, so a skipped player needs a blank one; without it the
    // next player's points would land in the wrong column.
    display_.appendCell(RoundRow, "");
    advance();
    return;
  }
  beginTurn();
}

// Ranks the players by score, best first, and places those who reached the goal. Placing waits for
// the end of the round so that a higher classic total beats an earlier throw: with target 100 and
// scores 104, 98 and 110, player 3 is placed before player 1.
void Game::closeRound(int players) {
  std::vector<std::pair<int, std::int32_t>> ranking;
  for (int k = 1; k <= players && validPlayer(k); ++k) ranking.emplace_back(k, Scores[k]);
  const bool isClassic = classic();
  const std::size_t size = ranking.size();
  // Exactly size - 1 passes; equal scores never swap, so ties keep playing order.
  for (std::size_t pass = 1; pass < size; ++pass) {
    for (std::size_t i = 0; i + 1 < size; ++i) {
      const std::int32_t front = ranking[i].second, back = ranking[i + 1].second;
      if (isClassic ? front < back : front > back) std::swap(ranking[i], ranking[i + 1]);
    }
  }
  const std::int32_t goal = target();
  // Walks in ranking order because place() hands out the next free number. Players placed earlier
  // hold -1 and fail the classic test, so they are not placed twice.
  for (const auto& [k, score] : ranking) {
    if (isClassic ? score >= goal : score == 0) place(k);
  }
  CurrentPlayer = 1;
  // The row is opened before advance() tests for the end, so a finished game keeps an empty last
  // row, which checkRunning() expects.
  RoundRow = display_.appendRow();
}

// The total's text is left alone, so the final score stays readable there after Scores[k] becomes
// the marker.
void Game::place(int k) {
  display_.setColor(sumItem(k), colors::clBlue);
  display_.setFontColor(sumItem(k), colors::clWhite);
  Scores[k] = kPlaced;
  // Has to run before the increment: a count of 0 is what identifies the first player placed.
  if (FinishedCount == 0) Winner = display_.columnCaption(k);
  ++FinishedCount;
  display_.setText(posItem(k), intToText(FinishedCount) + ".");
  if (events_) events_->placed(display_.columnCaption(k), FinishedCount);
}

// Classic play goes on until at most one player is unplaced, so 4 players stop after 3 places.
// Automat stops at the first place.
bool Game::gameOver(int players) const {
  return classic() ? FinishedCount >= players - 1 : FinishedCount > 0;
}

void Game::finish() {
  for (const Item item : {Item::SeznamHodu, Item::Hod, Item::Label7, Item::Help})
    display_.setVisible(item, false);
  display_.setText(Item::Hrac, Winner);
  display_.setFontColor(Item::Hrac, colors::clBlue);
  phase_ = Phase::Over;
  if (events_) events_->finished(Winner);
}

void Game::beginTurn() {
  DartsThrown = 0;
  TurnSum = 0;
  Multiplier = 1;
  // Only red totals return to silver, which leaves the blue of placed players untouched.
  for (int k = 1; k <= kMaxPlayers; ++k) {
    if (display_.color(sumItem(k)) == colors::clRed)
      display_.setColor(sumItem(k), colors::clSilver);
  }
  display_.setColor(sumItem(CurrentPlayer), colors::clRed);
  display_.setText(Item::Hrac, display_.columnCaption(CurrentPlayer));
  display_.setText(Item::SeznamHodu, "");
  display_.setVisible(Item::NasobekLabel, false);
  display_.setText(Item::Hod, "");
  // From here HodKeyDown() accepts keys and DalsiHrac() does nothing until the turn is complete.
  display_.setEnabled(Item::Hod, true);
  display_.setFocus(Item::Hod);
  if (events_) events_->turnBegun(display_.columnCaption(CurrentPlayer));
}

// Keeps the roster, so the same players can start again. Scores and FinishedCount also stay as
// they were; Button3Click() sets them anew.
void Game::Button4Click() {
  if (!display_.enabled(Item::Button4)) return;
  // Lets the mode buttons propose their default targets again.
  TargetTouched = false;
  display_.clearRows();
  for (const Item item : {Item::Hrac, Item::SeznamHodu, Item::Hod, Item::Label7})
    display_.setVisible(item, false);
  display_.setVisible(Item::GroupBox1, true);
  display_.setVisible(Item::GroupBox2, true);
  display_.setVisible(Item::Uvod, display_.visible(Item::GroupBox1));
  display_.setEnabled(Item::Button3, true);
  display_.setEnabled(Item::Button4, false);
  display_.setVisible(Item::Help, false);
  for (int k = 1; k <= kMaxPlayers; ++k) {
    display_.setVisible(sumItem(k), false);
    display_.setText(posItem(k), "");
  }
  phase_ = Phase::Setup;
  if (events_) events_->reset();
}

// ---- Throw entry

void Game::HodKeyDown(int key) {
  if (phase_ != Phase::Playing || !display_.visible(Item::Hod) || !display_.enabled(Item::Hod))
    return;
  switch (key) {
    case keys::Enter:
    case keys::Space:
      confirm();
      break;
    case keys::F2:
      setMultiplier(2);
      break;
    case keys::F3:
      setMultiplier(3);
      break;
    case keys::F4:
      setMultiplier(1);
      break;
    case keys::F5:
      correct();
      break;
    default:
      break;
  }
}

// Books one dart. Scores[k] stays fixed during the turn and TurnSum collects the points, so in
// Automat the rest to go is their difference.
void Game::confirm() {
  const int k = CurrentPlayer;
  if (!validPlayer(k)) return;
  const auto read = textToInt(display_.text(Item::Hod));
  const bool isClassic = classic();
  // Accepts 0 to 10 in classic mode and 0 to 100 in Automat, before the multiplier. A refused
  // entry clears the field and costs no dart.
  if (!read || *read > (isClassic ? kClassicLimit : kAutomatLimit) || *read < 0) {
    display_.setText(Item::Hod, "");
    return;
  }
  std::int32_t value = *read;
  const std::int32_t darts = dartsPerTurn();
  bool voided = false;
  ++DartsThrown;
  if (!isClassic) {
    // With score 40, 20 points thrown and a 15 at 2x, 40 - 20 - 30 is -10, so the turn is void.
    // Value and sum drop to 0, the score stays 40, and setting DartsThrown to the limit ends the
    // turn.
    if (Scores[k] - TurnSum - value * Multiplier < 0) {  // overshoot: the whole turn is void
      display_.setText(Item::Hod, "0");
      value = 0;
      DartsThrown = darts;
      TurnSum = 0;
      voided = true;
    }
    // With 40 to go and 20 thrown, a 10 at 2x matches the rest, and the turn ends even if darts
    // are left. After a void this compares the full score with 0 and does not match.
    if (Scores[k] - TurnSum == value * Multiplier) DartsThrown = darts;  // checkout
  }
  const std::int32_t points = value * Multiplier;
  display_.setText(Item::SeznamHodu, display_.text(Item::SeznamHodu) + intToText(points) + ", ");
  TurnSum += points;
  display_.setText(Item::Hod, "");
  // A multiplier counts for one dart and has to be chosen again for the next.
  Multiplier = 1;
  display_.setVisible(Item::NasobekLabel, false);
  if (DartsThrown >= darts) completeTurn(k, voided);
}

void Game::setMultiplier(std::int32_t factor) {
  if (classic()) return;
  Multiplier = factor;
  if (factor == 1) {
    display_.setVisible(Item::NasobekLabel, false);
  } else {
    display_.setText(Item::NasobekLabel, intToText(factor) + "x");
    display_.setVisible(Item::NasobekLabel, true);
  }
}

// Drops the darts entered in this turn. No score has to be restored, since Scores changes only in
// completeTurn(); a chosen multiplier stays set.
void Game::correct() {
  DartsThrown = 0;
  TurnSum = 0;
  display_.setText(Item::SeznamHodu, "");
}

// Writes the turn to the table and the score: 25 points turn 40 into 65 in classic mode and into
// 15 in Automat. A voided turn arrives with TurnSum 0 and is recorded as 0.
void Game::completeTurn(int k, bool voided) {
  const bool isClassic = classic();
  display_.appendCell(RoundRow, intToText(TurnSum));
  Scores[k] = isClassic ? Scores[k] + TurnSum : Scores[k] - TurnSum;
  display_.setText(sumItem(k), intToText(Scores[k]));
  if (events_)
    events_->turnCompleted({display_.columnCaption(k), TurnSum, Scores[k], voided, isClassic});
  if (!isClassic && Scores[k] == 0) CurrentPlayer = kCheckout;
  // Must come before DalsiHrac(), which does nothing while Hod is enabled; the game would stay on
  // this player.
  display_.setEnabled(Item::Hod, false);
  DalsiHrac();
}

// ---- Match setup

void Game::Button1Click() {
  if (!display_.visible(Item::GroupBox2)) return;
  const std::string signature = display_.text(Item::Edit3);
  // The spacer counts as a column, so 7 columns already hold 6 players and a further one is
  // refused.
  if (display_.columnCount() > kMaxPlayers || signature.empty()) return;
  display_.appendColumn(signature, Alignment::Center, kColumnWidth);
  display_.setText(Item::Edit3, "");
  display_.setFocus(Item::Edit3);
}

void Game::Button2Click() {
  if (!display_.visible(Item::GroupBox2)) return;
  const std::string signature = display_.text(Item::Edit3);
  // The spacer's caption is empty, so an empty signature would match column 0 and delete it.
  if (signature.empty()) return;
  for (int column = 0; column < display_.columnCount(); ++column) {
    if (display_.columnCaption(column) == signature) {
      display_.deleteColumn(column);
      display_.setText(Item::Edit3, "");
      display_.setFocus(Item::Edit3);
      return;
    }
  }
}

void Game::Button5Click() {
  if (!display_.visible(Item::GroupBox2)) return;
  const std::uint64_t seed = seedSource_ ? seedSource_() : clockSeed();
  // Both halves of the 64-bit seed go in, because seed_seq works with 32-bit values.
  std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
  random_.seed(sequence);

  // Pairs a player with a drawn position; -1 means not drawn yet and cannot equal a draw, which
  // starts at 0.
  struct DrawEntry {
    std::string signature;
    std::int32_t slot = -1;
  };
  const int n = playerCount();
  std::vector<DrawEntry> entries;
  for (int i = 0; i < n; ++i)
    entries.push_back(
        {std::string(firstCodePoints(display_.columnCaption(i + 1), kSignatureLength)), -1});
  // With no players the range would be 0 to -1, which the distribution does not allow.
  if (n > 0) {
    std::uniform_int_distribution<std::int32_t> pick(0, n - 1);
    for (DrawEntry& entry : entries) {
      // Draw again while the slot is taken; a free one always remains.
      for (;;) {
        const std::int32_t r = pick(random_);
        bool taken = false;
        for (const DrawEntry& other : entries) taken = taken || other.slot == r;
        if (!taken) {
          entry.slot = r;
          break;
        }
      }
    }
  }
  // This removes the spacer too, so it is appended again before the players. The signatures were
  // copied into entries beforehand.
  display_.clearColumns();
  display_.appendColumn("", Alignment::Left, 0);
  // Appends the players by slot: if A, B and C drew 2, 0 and 1, the new order is B, C, A.
  for (std::int32_t r = 0; r < n; ++r) {
    for (const DrawEntry& entry : entries) {
      if (entry.slot == r) display_.appendColumn(entry.signature, Alignment::Center, kColumnWidth);
    }
  }
}

// Puts a mode's default into the target spinner, unless the scorer has changed the target since
// the last reset.
void Game::proposeTarget(Item radio, std::int16_t position) {
  if (!display_.visible(Item::GroupBox1) || !display_.checked(radio)) return;
  if (!TargetTouched) display_.setPosition(Spinner::UpDown2, position);
}

void Game::RadioButton1Click() { proposeTarget(Item::RadioButton1, 100); }

void Game::RadioButton2Click() { proposeTarget(Item::RadioButton2, 200); }

void Game::Edit2Change() {
  if (display_.visible(Item::GroupBox1)) TargetTouched = true;
}

bool Game::UpDown2Changing() {
  if (display_.visible(Item::GroupBox1)) TargetTouched = true;
  return true;
}

}  // namespace terkolo
