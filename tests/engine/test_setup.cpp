// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "scorer.h"

namespace terkolo {
namespace {

using testing::Scorer;

// Covers the time before the first dart: entering and removing players, drawing their order,
// proposing and typing a target, starting and resetting. A test builds a PlainDisplay, hands it to
// a Scorer, acts through the scorer or calls handlers on scorer.game directly, and reads the
// outcome back from the display and the game's fields. The roster lives in the captions of the
// display's columns, with column 0 as a spacer, so players count from 1. Where nothing may change,
// display.dump() taken before and after is compared as text.
constexpr const char* kTooFewPlayers = "Nejprve nadefinujte alespoň 2 hráče";

// ---- Roster

TEST(Roster, AddsUpToSixPlayersAndRefusesTheSeventh) {
  PlainDisplay display;
  Scorer scorer(display);
  scorer.addAll("A1 B2 C3 D4 E5 F6");
  EXPECT_EQ(scorer.roster(), "A1 B2 C3 D4 E5 F6");
  EXPECT_EQ(display.text(Item::Edit3), "");
  EXPECT_TRUE(display.hasFocus(Item::Edit3));
  // Column 0 is the spacer, so the check of the players' columns begins at 1.
  for (std::size_t i = 1; i < display.columns().size(); ++i) {
    EXPECT_EQ(display.columns()[i].alignment, Alignment::Center);
    EXPECT_EQ(display.columns()[i].width, 37);
  }
  // A refused signature stays in the field, while an accepted one empties it; the text left tells
  // the two apart.
  scorer.add("G7");
  EXPECT_EQ(scorer.roster(), "A1 B2 C3 D4 E5 F6");
  EXPECT_EQ(display.text(Item::Edit3), "G7");
}

TEST(Roster, AcceptsDuplicatesAndRefusesAnEmptySignature) {
  PlainDisplay display;
  Scorer scorer(display);
  scorer.addAll("AB AB");
  scorer.add("");
  EXPECT_EQ(scorer.roster(), "AB AB");
  // The field holds two characters, counted as characters, not bytes.
  scorer.add("XYZ");
  // In UTF-8 these three letters take six bytes. A cut after two bytes would leave only "č", a cut
  // after two characters gives "čš".
  scorer.add("čšž");
  EXPECT_EQ(scorer.roster(), "AB AB XY čš");
}

TEST(Roster, RemovesTheFirstExactMatchOnly) {
  // The roster and the typed text go in; after and textLeft are the roster and field that result.
  // The field is emptied on a match and keeps what was typed otherwise.
  struct Case {
    const char* roster;
    const char* typed;
    const char* after;
    const char* textLeft;
  };
  // "AB CD AB" must become "CD AB"; removing the last match would give "AB CD" instead. "ab" and
  // "A" show that neither a different case nor a mere beginning counts as a match.
  for (const Case c :
       {Case{"AB AB CD", "AB", "AB CD", ""}, Case{"AB CD AB", "AB", "CD AB", ""},
        Case{"AB CD", "CD", "AB", ""}, Case{"AB CD", "ab", "AB CD", "ab"},
        Case{"AB CD", "A", "AB CD", "A"}, Case{"AB CD", "X", "AB CD", "X"},
        Case{"AB CD", "", "AB CD", ""}, Case{"", "AB", "", "AB"}, Case{"č ž", "ž", "č", ""}}) {
    SCOPED_TRACE(std::string(c.roster) + " - " + c.typed);
    PlainDisplay display;
    Scorer scorer(display);
    scorer.addAll(c.roster);
    scorer.remove(c.typed);
    EXPECT_EQ(scorer.roster(), c.after);
    EXPECT_EQ(display.text(Item::Edit3), c.textLeft);
    // The spacer's caption is empty, so an empty typed text would match it if the search began at
    // column 0.
    EXPECT_EQ(display.columnCaption(0), "");
  }
}

// ---- Order draw

std::multiset<std::string> signatures(const PlainDisplay& display) {
  // A multiset ignores the order of the players but still counts equal signatures separately, so a
  // lost or doubled player shows up.
  std::multiset<std::string> out;
  for (int k = 1; k < display.columnCount(); ++k) out.insert(display.columnCaption(k));
  return out;
}

TEST(OrderDraw, RebuildsTheSpacerAndKeepsOnePlayerInPlace) {
  // With no player or one there is nothing to reorder, yet the spacer must still be there
  // afterwards with zero width.
  for (const char* roster : {"", "AB"}) {
    PlainDisplay display;
    Scorer scorer(display);
    scorer.addAll(roster);
    scorer.draw();
    EXPECT_EQ(scorer.roster(), roster);
    // ASSERT rather than EXPECT, because the next lines index column 0.
    ASSERT_GE(display.columns().size(), 1u);
    EXPECT_EQ(display.columns()[0].caption, "");
    EXPECT_EQ(display.columns()[0].width, 0);
  }
}

TEST(OrderDraw, ReordersColumnsOnlyAndKeepsTheSignatures) {
  PlainDisplay display;
  Scorer scorer(display);
  scorer.addAll("A B C D E F");
  // A typed target and a signature waiting in the field give the draw something it could wrongly
  // disturb.
  scorer.typeTarget("300");
  display.type(Item::Edit3, "Q");
  std::uint64_t seed = 7;
  // Seeds run 7, 8, 9 and so on, which makes the run repeatable while successive draws still get
  // different seeds.
  scorer.game.setSeedSource([&] { return seed++; });
  // Drops the dump's lines that begin with "column", the one part a draw may alter. What remains
  // must be identical after each draw.
  const auto withoutColumns = [&] {
    std::string all = display.dump(), out;
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);)
      if (!line.starts_with("column")) out += line + '\n';
    return out;
  };
  const std::string before = withoutColumns();
  const auto roster = signatures(display);
  std::set<std::string> orders;
  for (int i = 0; i < 20; ++i) {
    scorer.draw();
    EXPECT_EQ(signatures(display), roster);
    EXPECT_EQ(withoutColumns(), before);
    // Seven columns are the spacer and six players; the loop below indexes up to 6.
    ASSERT_EQ(display.columns().size(), 7u);
    EXPECT_EQ(display.columns()[0].width, 0);
    for (std::size_t k = 1; k < 7; ++k) {
      EXPECT_EQ(display.columns()[k].alignment, Alignment::Center);
      EXPECT_EQ(display.columns()[k].width, 37);
    }
    orders.insert(scorer.roster());
  }
  // A draw that left the order alone would pass every check in the loop, so at least two different
  // orders are required.
  EXPECT_GT(orders.size(), 1u);
}

TEST(OrderDraw, CutsSignaturesToTwoCharacters) {
  PlainDisplay display;
  Scorer scorer(display);
  // Longer captions than the field allows, as a wider field would give.
  display.appendColumn("ABC", Alignment::Center, 37);
  display.appendColumn("čšžř", Alignment::Center, 37);
  // The order after the draw is left open, hence the comparison as multisets. The draw itself has
  // to do the cutting, as these captions did not come through the entry field.
  scorer.draw();
  EXPECT_EQ(signatures(display), (std::multiset<std::string>{"AB", "čš"}));
}

// Six players have 720 orders; 20000 draws miss any one with probability
// (719/720)^20000 < 1e-12, so reaching fewer than 700 means a biased draw.
TEST(OrderDraw, SixPlayersReachAlmostEveryOrder) {
  PlainDisplay display;
  Scorer scorer(display);
  scorer.addAll("A B C D E F");
  // Fixed, increasing seeds keep the counts below the same from run to run.
  std::uint64_t seed = 1;
  scorer.game.setSeedSource([&] { return seed++; });
  std::map<std::string, int> counts;
  for (int i = 0; i < 20000; ++i) {
    scorer.game.Button5Click();
    ++counts[scorer.roster()];
  }
  EXPECT_GT(counts.size(), 700u);
  for (const auto& [order, count] : counts) {
    // Six one-letter signatures and five spaces make 11.
    ASSERT_EQ(order.size(), 11u) << order;
    // The spread around 28 is about 5.3, so 80 lies some ten deviations out and is reached only by
    // a draw that favours an order.
    EXPECT_LT(count, 80) << order;  // about 28 expected
  }
}

// With the clock as the seed, quick successive draws must still differ.
TEST(OrderDraw, ClockSeededDrawsReachEveryOrderOfThree) {
  PlainDisplay display;
  Scorer scorer(display);
  scorer.addAll("A B C");
  std::set<std::string> orders;
  // Three players have 6 orders. The chance that 600 fair draws miss a given one is (5/6)^600,
  // which is negligible.
  for (int i = 0; i < 600; ++i) {
    scorer.game.Button5Click();
    orders.insert(scorer.roster());
  }
  EXPECT_EQ(orders.size(), 6u);
}

// ---- Proposed target

TEST(ProposedTarget, FollowsTheModeUntilTheFieldIsTouched) {
  PlainDisplay display;
  Scorer scorer(display);
  const auto target = [&] { return display.position(Spinner::UpDown2); };
  EXPECT_EQ(target(), 100);
  // Untouched, the target switches between 100 for classic and 200 for automat.
  scorer.chooseAutomat();
  EXPECT_EQ(target(), 200);
  EXPECT_EQ(display.text(Item::Edit2), "200");
  scorer.chooseClassic();
  EXPECT_EQ(target(), 100);
  scorer.chooseAutomat();
  scorer.clickTarget();  // entering the field is enough
  scorer.chooseClassic();
  EXPECT_EQ(target(), 200);

  scorer.addAll("A B");
  // Starting and resetting makes the field count as untouched again, so the mode changes below
  // move the target once more. Two players are needed or the start would be refused.
  scorer.start();
  scorer.reset();
  scorer.chooseAutomat();
  EXPECT_EQ(target(), 200);
  scorer.chooseClassic();
  EXPECT_EQ(target(), 100);
}

TEST(ProposedTarget, ArrowsTouchTheField) {
  PlainDisplay display;
  Scorer scorer(display);
  // One arrow step is 10, from 100 to 110. An untouched field would go to 200 on the change to
  // automat below.
  scorer.arrowTarget(+1);
  EXPECT_EQ(display.position(Spinner::UpDown2), 110);
  EXPECT_TRUE(scorer.game.TargetTouched);
  scorer.chooseAutomat();
  EXPECT_EQ(display.position(Spinner::UpDown2), 110);
}

TEST(ProposedTarget, TypedTargetStartsTheGame) {
  struct Case {
    const char* typed;
    const char* totals;
  };
  // 301 and 15 show that the target need not be a multiple of ten. Numbers outside 10 to 990 end
  // at the nearer limit, and text without a number gives automat's 200.
  for (const Case c : {Case{"301", "301 301"}, Case{"15", "15 15"}, Case{"5", "10 10"},
                       Case{"2000", "990 990"}, Case{"abc", "200 200"}, Case{"", "200 200"}}) {
    SCOPED_TRACE(c.typed);
    PlainDisplay display;
    Scorer scorer(display);
    // In automat the totals begin at the target and so reveal it; in classic they would begin at 0
    // whatever was typed.
    scorer.chooseAutomat();
    scorer.typeTarget(c.typed);
    scorer.addAll("A B");
    scorer.start();
    EXPECT_EQ(scorer.totals(), c.totals);
  }
}

// ---- Start and reset

TEST(Start, RefusesFewerThanTwoPlayersAndChangesNothing) {
  for (const char* roster : {"", "A"}) {
    PlainDisplay display;
    Scorer scorer(display);
    scorer.addAll(roster);
    // Taken after the players are added, so the comparison covers the start alone.
    const std::string before = display.dump();
    scorer.start();
    EXPECT_EQ(display.errors(), std::vector<std::string>{kTooFewPlayers});
    EXPECT_EQ(scorer.game.phase(), Phase::Setup);
    std::string after = display.dump();
    // Only the error count differs.
    EXPECT_EQ(before.substr(0, before.rfind("errors")), after.substr(0, after.rfind("errors")));
  }
}

TEST(Start, ShowsThePlayingPhaseOfEachMode) {
  struct Case {
    bool automat;
    const char* totals;
  };
  for (const Case c : {Case{false, "0 0 0"}, Case{true, "200 200 200"}}) {
    PlainDisplay display;
    Scorer scorer(display);
    if (c.automat) scorer.chooseAutomat();
    scorer.addAll("A B C");
    scorer.start();
    EXPECT_EQ(display.visible(Item::Label7), c.automat);
    EXPECT_TRUE(display.visible(Item::Help));
    EXPECT_FALSE(display.visible(Item::Uvod));
    EXPECT_EQ(scorer.totals(), c.totals);
    // R marks the player whose turn it is, S the others.
    EXPECT_EQ(scorer.colours(), "R S S");
    EXPECT_EQ(display.text(Item::Hrac), "A");
    EXPECT_EQ(display.fontColor(Item::Hrac), colors::clRed);
    EXPECT_TRUE(display.hasFocus(Item::Hod));
    // The first round's row exists from the start, before a turn has been completed.
    EXPECT_EQ(display.rowCount(), 1);
    for (int k = 4; k <= 6; ++k) EXPECT_FALSE(display.visible(sumItem(k)));
  }
}

TEST(Reset, ReturnsToSetupKeepingTheRoster) {
  PlainDisplay display;
  Scorer scorer(display);
  scorer.setUp("classic 20 3 A B C D");
  scorer.start();
  // A gets 20, B 15, C 30 and D 0. Both A and C reach the target of 20 in this round, and C's
  // larger total takes first place although A threw earlier.
  scorer.play("10 10 0 | 5 5 5 | 10*3 | 0*3 | 0 0 1");  // two placed, mid-round
  // Makes sure there are places to clear; otherwise the checks after the reset would prove
  // nothing.
  ASSERT_EQ(scorer.places(), "2. - 1. -");
  scorer.reset();
  EXPECT_EQ(scorer.game.phase(), Phase::Setup);
  EXPECT_EQ(display.rowCount(), 0);
  EXPECT_EQ(scorer.places(), "- - - -");
  EXPECT_EQ(scorer.roster(), "A B C D");
  EXPECT_FALSE(scorer.game.TargetTouched);

  // Nothing is set up again here, so totals, colours, rows or a winner left from the first game
  // would show.
  scorer.start();
  EXPECT_EQ(scorer.totals(), "0 0 0 0");
  EXPECT_EQ(scorer.colours(), "R S S S");
  EXPECT_EQ(scorer.rows(), "");
  EXPECT_EQ(scorer.game.Winner, "");

  // A smaller roster after a game: the absent players' items stay hidden and empty.
  scorer.reset();
  // Players 3 and 4 had items in use in the first game, which makes leftovers possible.
  scorer.remove("C");
  scorer.remove("D");
  scorer.start();
  // A reaches 20 and B ends the round with 0. Once A is placed only one player is left, so the
  // game is over.
  scorer.play("10 10 0 | 0 0 0");
  EXPECT_EQ(scorer.game.phase(), Phase::Over);
  for (int k = 3; k <= 6; ++k) {
    EXPECT_FALSE(display.visible(sumItem(k)));
    EXPECT_EQ(display.text(posItem(k)), "");
  }
}

// ---- Events that the window cannot raise in a phase change nothing

std::string variables(const Game& g) {
  // Joins the game's own fields into one text, as dump() does not read them from the game. A field
  // not listed here can change without the test below noticing.
  std::string out;
  for (const auto s : g.Scores) out += std::to_string(s) + ",";
  return out + " " + std::to_string(g.CurrentPlayer) + " " + std::to_string(g.FinishedCount) + " " +
         g.Winner + " " + std::to_string(g.RoundRow) + " " + std::to_string(g.DartsThrown) + " " +
         std::to_string(g.TurnSum) + " " + std::to_string(g.Multiplier) + " " +
         std::to_string(g.TargetTouched) + " " + std::to_string(static_cast<int>(g.phase()));
}

TEST(UnreachableEvents, DoNothing) {
  using Op = std::function<void(Game&)>;
  // The names are keys into PhaseCase::unreachable. A name there that matches none of these is
  // silently never run.
  const std::vector<std::pair<const char*, Op>> ops = {
      {"Button1Click", [](Game& g) { g.Button1Click(); }},
      {"Button2Click", [](Game& g) { g.Button2Click(); }},
      {"Button5Click", [](Game& g) { g.Button5Click(); }},
      {"RadioButton1Click", [](Game& g) { g.RadioButton1Click(); }},
      {"RadioButton2Click", [](Game& g) { g.RadioButton2Click(); }},
      {"Edit2Change", [](Game& g) { g.Edit2Change(); }},
      {"UpDown2Changing", [](Game& g) { EXPECT_TRUE(g.UpDown2Changing()); }},
      {"Button3Click", [](Game& g) { g.Button3Click(); }},
      {"Button4Click", [](Game& g) { g.Button4Click(); }},
      {"DalsiHrac", [](Game& g) { g.DalsiHrac(); }},
      {"Enter", [](Game& g) { g.HodKeyDown(keys::Enter); }},
      {"Space", [](Game& g) { g.HodKeyDown(keys::Space); }},
      {"F2", [](Game& g) { g.HodKeyDown(keys::F2); }},
      {"F4", [](Game& g) { g.HodKeyDown(keys::F4); }},
      {"F5", [](Game& g) { g.HodKeyDown(keys::F5); }},
  };
  struct PhaseCase {
    const char* name;
    const char* script;  // null stays in setup; otherwise the game starts and this is played
    std::set<std::string> unreachable;
  };
  // Button4Click is unreachable only in setup. The playing script leaves one dart counted, a
  // multiplier of 3 and a 7 still typed, so the fields differ from their starting values. The over
  // script checks out 40 with a doubled 20.
  const std::vector<PhaseCase> phases = {
      {"setup", nullptr, {"Button4Click", "DalsiHrac", "Enter", "Space", "F2", "F4", "F5"}},
      {"playing",
       "10 F3 ~7",
       {"Button1Click", "Button2Click", "Button5Click", "RadioButton1Click", "RadioButton2Click",
        "Edit2Change", "UpDown2Changing", "Button3Click", "DalsiHrac"}},
      {"over",
       "F2 20",
       {"Button1Click", "Button2Click", "Button5Click", "RadioButton1Click", "RadioButton2Click",
        "Edit2Change", "UpDown2Changing", "Button3Click", "DalsiHrac", "Enter", "Space", "F2", "F4",
        "F5"}},
  };
  for (const PhaseCase& phase : phases) {
    for (const auto& [name, op] : ops) {
      if (!phase.unreachable.contains(name)) continue;
      SCOPED_TRACE(std::string(phase.name) + ": " + name);
      // A fresh game for each event keeps one event's effect from hiding or causing another's.
      PlainDisplay display;
      Scorer scorer(display);
      scorer.setUp("automat 40 3 AB CD");
      // The text matches a player in the roster, so a handler that wrongly acted on it would have
      // something to change.
      display.type(Item::Edit3, "AB");  // left in the field
      if (phase.script) {
        scorer.start();
        scorer.play(phase.script);
      }
      const std::string before = display.dump() + variables(scorer.game);
      op(scorer.game);
      EXPECT_EQ(display.dump() + variables(scorer.game), before);
      scorer.check(name);
    }
  }
}

// An already checked radio raises no click, and a click for an unchecked one
// is not an event the window can send.
TEST(UnreachableEvents, RadioClickForTheUncheckedButton) {
  PlainDisplay display;
  Scorer scorer(display);
  // The handler is called with the radio still on classic, so the target keeps classic's 100.
  scorer.game.RadioButton2Click();
  EXPECT_EQ(display.position(Spinner::UpDown2), 100);
}

}  // namespace
}  // namespace terkolo
