// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "scorer.h"

namespace terkolo {
namespace {

using testing::Scorer;

// Follows typed darts from the entry field to the table of rounds. The parameterised cases stop
// inside the first turn and compare what was accepted, summed and left in the field; the later
// tests play whole turns, including overshoot and checkout. Setup strings give mode, target, darts
// per turn and players, and scripts are run by Scorer::play once the game has started. What a turn
// showed at its end is cleared for the next player, so RecordingDisplay keeps each caption as it
// is set.
constexpr const char* kClassic = "classic 100 3 A B";
// The largest sum in the cases below is 180, so a target of 200 is neither reached nor passed and
// the turn stays open.
constexpr const char* kAutomat = "automat 200 3 A B";

// The first turn of player A, part way through.
struct EntryCase {
  const char* setup;
  const char* script;
  const char* list;  // SeznamHodu
  // Counts accepted darts only.
  std::int32_t darts;
  // Multipliers are already applied here: F3 and 20 add 60.
  std::int32_t turnSum;
  // The multiplier waiting for the next dart, 1 when none is chosen.
  std::int32_t multiplier;
  const char* hod;
  // GoogleTest finds this by argument-dependent lookup and uses it to name the failing case in
  // readable form.
  friend void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.setup << " : " << c.script; }
};

class ThrowEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ThrowEntry, CountsAcceptedValuesAndRejectsTheRest) {
  const EntryCase& c = GetParam();
  PlainDisplay display;
  Scorer scorer(display);
  scorer.setUp(c.setup);
  scorer.start();
  scorer.play(c.script);
  const Game& game = scorer.game;
  EXPECT_EQ(display.text(Item::SeznamHodu), c.list);
  EXPECT_EQ(game.DartsThrown, c.darts);
  EXPECT_EQ(game.TurnSum, c.turnSum);
  EXPECT_EQ(game.Multiplier, c.multiplier);
  EXPECT_EQ(display.text(Item::Hod), c.hod);
  // The label is shown just while a multiplier other than 1 waits, as "2x" or "3x".
  EXPECT_EQ(display.visible(Item::NasobekLabel), c.multiplier != 1);
  if (c.multiplier != 1) {
    EXPECT_EQ(display.text(Item::NasobekLabel), std::to_string(c.multiplier) + "x");
  }
  // Still the first turn: nothing written to the table yet.
  EXPECT_EQ(game.CurrentPlayer, 1);
  EXPECT_EQ(display.cellCount(0), 0);
  // Totals move only when a turn ends, so both players still have their starting total: 0 in
  // classic, 200 in automat. Scores counts players from 1, so A's is at index 1.
  EXPECT_EQ(scorer.totals(), game.Scores[1] == 0 ? "0 0" : "200 200");
}

// A refused entry empties the field and leaves list, count and sum alone. It also keeps the
// multiplier, so "F3 abc 10" still gives 30, while an accepted dart sets it back to 1. The limit,
// 10 in classic and 100 in automat, applies to the typed value before multiplying. F5 takes back
// the turn's darts but neither the multiplier nor text being typed.
INSTANTIATE_TEST_SUITE_P(
    Reading, ThrowEntry,
    ::testing::Values(
        EntryCase{kClassic, "10 0", "10, 0, ", 2, 10, 1, ""},
        EntryCase{kClassic, "$A", "10, ", 1, 10, 1, ""},
        EntryCase{kClassic, "_7", "7, ", 1, 7, 1, ""},
        EntryCase{kClassic, "+5", "5, ", 1, 5, 1, ""},
        EntryCase{kClassic, "x7", "7, ", 1, 7, 1, ""},
        EntryCase{kClassic, "0x7", "7, ", 1, 7, 1, ""},
        EntryCase{kClassic, "007", "7, ", 1, 7, 1, ""},
        EntryCase{kClassic, "-0", "0, ", 1, 0, 1, ""},
        // The field keeps three characters: "0x0A" arrives as "0x0".
        EntryCase{kClassic, "0x0A", "0, ", 1, 0, 1, ""},
        EntryCase{kClassic, "5^", "5, ", 1, 5, 1, ""}, EntryCase{kClassic, "7a", "", 0, 0, 1, ""},
        EntryCase{kClassic, "11", "", 0, 0, 1, ""}, EntryCase{kClassic, "-1", "", 0, 0, 1, ""},
        EntryCase{kClassic, "\"\"", "", 0, 0, 1, ""}, EntryCase{kClassic, "_", "", 0, 0, 1, ""},
        EntryCase{kClassic, "1.5", "", 0, 0, 1, ""}, EntryCase{kClassic, "9999", "", 0, 0, 1, ""},
        EntryCase{kClassic, "ččč", "", 0, 0, 1, ""},
        EntryCase{kClassic, "$7FFFFFFF", "", 0, 0, 1, ""},
        // Classic has no multiplier.
        EntryCase{kClassic, "F2 5", "5, ", 1, 5, 1, ""},
        EntryCase{kClassic, "F3 F4 5", "5, ", 1, 5, 1, ""},
        // Other keys are ignored and leave the text alone.
        EntryCase{kClassic, "~5 #65 #0 #-1 #2147483647 #112 #117", "", 0, 0, 1, "5"},
        // Correction.
        EntryCase{kClassic, "10 0 F5", "", 0, 0, 1, ""},
        EntryCase{kClassic, "10 0 F5 1 2", "1, 2, ", 2, 3, 1, ""},
        EntryCase{kClassic, "10 ~4 F5", "", 0, 0, 1, "4"},
        // Automat: multipliers and the limit of 100.
        EntryCase{kAutomat, "F2", "", 0, 0, 2, ""},
        EntryCase{kAutomat, "F3 20", "60, ", 1, 60, 1, ""},
        EntryCase{kAutomat, "F2 F3", "", 0, 0, 3, ""},
        EntryCase{kAutomat, "F2 F4 20", "20, ", 1, 20, 1, ""},
        EntryCase{kAutomat, "100 F2 40", "100, 80, ", 2, 180, 1, ""},
        EntryCase{kAutomat, "101", "", 0, 0, 1, ""}, EntryCase{kAutomat, "F2 101", "", 0, 0, 2, ""},
        EntryCase{kAutomat, "F3 abc 10", "30, ", 1, 30, 1, ""},
        EntryCase{kAutomat, "F2 F5", "", 0, 0, 2, ""},
        EntryCase{kAutomat, "F2 10 F3 F5", "", 0, 0, 3, ""}));

TEST(ThrowEntry, CompletedTurnGoesToTableAndTotal) {
  PlainDisplay display;
  Scorer scorer(display);
  scorer.setUp(kClassic);
  scorer.start();
  // The third dart completes the turn: 10 + 0 + 7 is written as 17 and the turn passes to B
  // without a further key.
  scorer.play("10 0 7");
  EXPECT_EQ(scorer.rows(), "17");
  EXPECT_EQ(scorer.totals(), "17 0");
  EXPECT_EQ(scorer.game.Scores[1], 17);
  EXPECT_EQ(scorer.colours(), "S R");
  EXPECT_EQ(display.text(Item::Hrac), "B");
  EXPECT_TRUE(display.enabled(Item::Hod));
  EXPECT_TRUE(display.hasFocus(Item::Hod));
  EXPECT_EQ(display.text(Item::SeznamHodu), "");
}

// Keeps every caption SeznamHodu and Hod are given, to see what a turn
// showed before the next one cleared it.
class RecordingDisplay : public PlainDisplay {
 public:
  // Notes the text, then passes it on; without the base call the display would no longer hold what
  // the other checks read.
  void setText(Item item, std::string_view text) override {
    if (item == Item::SeznamHodu) lists.emplace_back(text);
    if (item == Item::Hod) hod.emplace_back(text);
    PlainDisplay::setText(item, text);
  }
  std::vector<std::string> lists, hod;
};

struct FinishCase {
  const char* setup;
  const char* script;
  const char* lastList;  // what SeznamHodu showed when the turn ended
  // Cells within a round are separated by spaces, rounds by " / ".
  const char* rows;
  const char* totals;
  Phase phase;
};

TEST(ThrowEntry, OvershootAndCheckoutEndTheTurnAtOnce) {
  for (const FinishCase& c : {
           // 30 to go, 20 then 3 x 5: the second dart goes over, the turn is void.
           FinishCase{"automat 30 3 A B", "20 F3 5", "20, 0, ", "0", "30 30", Phase::Playing},
           // 40 to go: checkout with the first of three darts.
           FinishCase{"automat 40 3 A B", "F2 20", "40, ", "40 / ", "0 40", Phase::Over},
           // 3 x 100 is an overshoot unless 300 are still to go.
           FinishCase{"automat 290 3 A B", "F3 100", "0, ", "0", "290 290", Phase::Playing},
           FinishCase{"automat 300 3 A B", "F3 100", "300, ", "300 / ", "0 300", Phase::Over},
           // A void turn keeps nothing of its earlier darts.
           FinishCase{"automat 50 3 A B", "F2 20 20", "40, 0, ", "0", "50 50", Phase::Playing},
       }) {
    SCOPED_TRACE(std::string(c.setup) + " : " + c.script);
    RecordingDisplay display;
    Scorer scorer(display);
    scorer.setUp(c.setup);
    scorer.start();
    // Captions set during setup and start must not count as part of the turn.
    display.lists.clear();
    display.hod.clear();
    scorer.play(c.script);
    // The end of a turn clears the list, so the last caption that is not empty is the one the turn
    // ended with.
    const auto shown = std::find_if(display.lists.rbegin(), display.lists.rend(),
                                    [](const std::string& list) { return !list.empty(); });
    // Guards the dereference below in case no list was ever shown.
    ASSERT_NE(shown, display.lists.rend());
    EXPECT_EQ(*shown, c.lastList);
    EXPECT_EQ(scorer.rows(), c.rows);
    EXPECT_EQ(scorer.totals(), c.totals);
    EXPECT_EQ(scorer.game.phase(), c.phase);
    // Every lastList here ends with "0, ", even "300, " and "40, ", so it is the phase that tells
    // an overshoot from a checkout.
    const bool overshoot = std::string(c.lastList).ends_with("0, ") && c.phase == Phase::Playing;
    // No script throws a plain 0, so a "0" put into Hod comes from the game voiding the dart.
    EXPECT_EQ(std::count(display.hod.begin(), display.hod.end(), "0") > 0, overshoot);
    // A void turn still passes play to B.
    if (c.phase == Phase::Playing) {
      EXPECT_EQ(display.text(Item::Hrac), "B");
    }
  }
}

TEST(ThrowEntry, CheckoutLeavesTheRestOfTheRoundWithoutCells) {
  PlainDisplay display;
  Scorer scorer(display);
  scorer.setUp("automat 100 3 A B C");
  scorer.start();
  // A goes from 100 to 50 in the first round and to 0 with the first dart of the second. B and C
  // therefore get no cell in that round.
  scorer.play("50 0 0 | 10 0 0 | 0 0 0 | 50");
  EXPECT_EQ(scorer.rows(), "50 10 0 / 50 / ");
  EXPECT_EQ(scorer.places(), "1. - -");
  EXPECT_EQ(scorer.game.Winner, "A");
}

}  // namespace
}  // namespace terkolo
