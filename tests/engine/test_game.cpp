// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "scorer.h"

namespace terkolo {
namespace {

using testing::Scorer;

// One finished game: the first strings feed Scorer::setUp and Scorer::play, and the others are
// compared with what Scorer reads back from the display, in its notation.
struct GameCase {
  const char* name;
  const char* setup;  // mode, target, darts per turn, roster
  const char* turns;
  const char* rows;
  const char* totals;
  const char* places;
  const char* colours;
  const char* winner;
  // A placed player's entry is -1, whatever the total on the display: the winner of the first case
  // shows 120 and has -1 here. For the others it equals the shown total, which in automat is what
  // is left to throw.
  std::vector<std::int32_t> scores;  // players 1 … N
  friend void PrintTo(const GameCase& c, std::ostream* os) { *os << c.name; }
};

class WholeGame : public ::testing::TestWithParam<GameCase> {};

// Scorer also checks consistency after each action, so a case can fail in the middle of its script
// even when the final table is right.
TEST_P(WholeGame, EndsWithTheExpectedTableAndWinner) {
  const GameCase& c = GetParam();
  PlainDisplay display;
  Scorer scorer(display);
  scorer.setUp(c.setup);
  scorer.start();
  // Without a running game the script would mean nothing, so the test stops here if the setup was
  // not accepted.
  ASSERT_EQ(scorer.game.phase(), Phase::Playing);
  scorer.play(c.turns);

  EXPECT_EQ(scorer.game.phase(), Phase::Over);
  // The expected texts end in " / " because an empty row still follows the last round.
  EXPECT_EQ(scorer.rows(), c.rows);
  EXPECT_EQ(scorer.totals(), c.totals);
  EXPECT_EQ(scorer.places(), c.places);
  EXPECT_EQ(scorer.colours(), c.colours);
  EXPECT_EQ(scorer.game.Winner, c.winner);
  // Players count from 1, so the element at index 0 is left out of the comparison.
  EXPECT_EQ(std::vector<std::int32_t>(scorer.game.Scores.begin() + 1, scorer.game.Scores.end()),
            c.scores);
  // The label that names a player holds the winner at the end, in blue, while the fields for
  // entering throws are hidden.
  EXPECT_EQ(display.text(Item::Hrac), c.winner);
  EXPECT_EQ(display.fontColor(Item::Hrac), colors::clBlue);
  EXPECT_TRUE(display.visible(Item::Hrac));
  for (const Item item : {Item::SeznamHodu, Item::Hod, Item::Label7, Item::Help})
    EXPECT_FALSE(display.visible(item));
  // A finished game can't be started again directly; the reset button is the one left enabled.
  EXPECT_FALSE(display.enabled(Item::Button3));
  EXPECT_TRUE(display.enabled(Item::Button4));
}

// In classic, places are given when the round closes, by total: A's 94 + 10 = 104 comes first in
// time, but B's 90 + 20 = 110 takes first place. Equal totals keep the playing order. Placed
// players are skipped and get an empty cell. Automat ends at once: A's 160 leaves 40, and a
// doubled 20 finishes before B and C throw again. An overshoot counts nothing: with 30 left, 20
// and a tripled 5 make 35, so the cell shows 0 and 30 remains.
INSTANTIATE_TEST_SUITE_P(
    Games, WholeGame,
    ::testing::Values(GameCase{"ClassicFirstToTargetEndsTwoPlayerGame",
                               "classic 100 3 AB CD",
                               "10*3 | 5 5 0 | 10*3 | 5 5 0 | 10*3 | 5 5 0 | 10*3 | 5 5 0",
                               "30 10 / 30 10 / 30 10 / 30 10 / ",
                               "120 40",
                               "1. -",
                               "B R",
                               "AB",
                               {-1, 40}},
                      GameCase{"ClassicBothPastTargetHigherFirst",
                               "classic 20 3 AB CD",
                               "10 10 5 | 10*3",
                               "25 30 / ",
                               "25 30",
                               "2. 1.",
                               "B B",
                               "CD",
                               {-1, -1}},
                      GameCase{"Classic104And110SameRound",
                               "classic 100 10 A B C",
                               "10*9 4 | 10*9 0 | 5*10 | 10 0*9 | 10*2 0*8 | 0*10",
                               "94 90 50 / 10 20 0 / ",
                               "104 110 50",
                               "2. 1. -",
                               "B B R",
                               "B",
                               {-1, -1, 50}},
                      GameCase{"ClassicTieKeepsPlayingOrder",
                               "classic 20 3 A B C D",
                               "10 10 5 | 10*3 | 10 10 5 | 0*3",
                               "25 30 25 0 / ",
                               "25 30 25 0",
                               "2. 1. 3. -",
                               "B B B R",
                               "B",
                               {-1, -1, -1, 0}},
                      GameCase{"ClassicTieBehindAHigherScore",
                               "classic 20 3 A B C D",
                               "10 10 0 | 10*3 | 10*3 | 0*3",
                               "20 30 30 0 / ",
                               "20 30 30 0",
                               "3. 1. 2. -",
                               "B B B R",
                               "B",
                               {-1, -1, -1, 0}},
                      GameCase{"ClassicPlacedPlayersSkippedWithEmptyCells",
                               "classic 20 3 A B C D",
                               "10 10 0 | 5 5 5 | 10*3 | 0*3 | 0 0 1 | 10 10 0",
                               "20 15 30 0 / _ 1 _ 20 / ",
                               "20 16 30 20",
                               "2. - 1. 3.",
                               "B S B B",
                               "C",
                               {-1, 16, -1, -1}},
                      GameCase{"ClassicRoundClosedBySkippingTheLastPlayers",
                               "classic 20 3 A B C D",
                               "0*3 | 0*3 | 10 10 0 | 10*3 | 10 10 0 | 1 0 0",
                               "0 0 20 30 / 20 1 _ _ / ",
                               "20 1 20 30",
                               "3. - 2. 1.",
                               "B R B B",
                               "D",
                               {-1, 1, -1, -1}},
                      GameCase{"ClassicOneDartPerTurn",
                               "classic 10 1 A B",
                               "5 | 5 | 5 | 5",
                               "5 5 / 5 5 / ",
                               "10 10",
                               "1. 2.",
                               "B B",
                               "A",
                               {-1, -1}},
                      GameCase{"AutomatCheckoutClosesTheRoundAtOnce",
                               "automat 200 3 A B C",
                               "F3 20 F3 20 40 | 10*3 | 0*3 | F2 20",
                               "160 30 0 / 40 / ",
                               "0 170 200",
                               "1. - -",
                               "B S S",
                               "A",
                               {-1, 170, 200}},
                      GameCase{"AutomatOvershootVoidsTheTurn",
                               "automat 100 3 A B",
                               "F3 20 10 0 | 10*3 | 20 F3 5 | F3 10 F2 20",
                               "70 30 / 0 70 / ",
                               "30 0",
                               "- 1.",
                               "S B",
                               "B",
                               {30, -1}},
                      GameCase{"AutomatCheckoutOnTheLastDart",
                               "automat 30 2 A B",
                               "10 10 | 10 20",
                               "20 30 / ",
                               "10 0",
                               "- 1.",
                               "S B",
                               "B",
                               {10, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

// A game that runs long: target 990, one point a turn.
TEST(WholeGame, LongClassicGameStaysConsistent) {
  // One dart a turn makes the most rounds for a given target.
  PlainDisplay display;
  Scorer scorer(display);
  scorer.setUp("classic 990 1 A B C");
  scorer.start();
  // Three turns a round: A and B gain a point each and C none, so both reach 990 in the last round
  // and not before.
  for (int round = 0; round < 990; ++round) scorer.play("1 1 0");
  EXPECT_EQ(scorer.game.phase(), Phase::Over);
  // 990 played rounds and the empty row after them.
  EXPECT_EQ(display.rowCount(), 991);
  EXPECT_EQ(scorer.totals(), "990 990 0");
  // A and B tie, so the playing order decides, and C is left without a place as the last one still
  // in the game.
  EXPECT_EQ(scorer.places(), "1. 2. -");
}

}  // namespace
}  // namespace terkolo
