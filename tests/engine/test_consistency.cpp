// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>

#include "scorer.h"

namespace terkolo {
namespace {

using testing::Scorer;

// The check must see a broken state, or the game tests that lean on it prove little.
TEST(ConsistencyCheck, NoticesBrokenStates) {
  using Break = std::function<void(Game&, PlainDisplay&)>;
  // Each entry spoils one thing behind the game's back, either on the display or in the game's own
  // fields, so that the two no longer agree. The values are wrong for the position set up below: B
  // has 16 points there, for example, so a total of 17 or a score of 99 contradicts the table.
  const std::vector<std::pair<const char*, Break>> breaks = {
      {"total", [](Game&, PlainDisplay& d) { d.setText(sumItem(2), "17"); }},
      {"place label", [](Game&, PlainDisplay& d) { d.setText(posItem(1), ""); }},
      {"places swapped",
       [](Game&, PlainDisplay& d) {
         // C leads with 30 and A follows with 20. Both labels stay well formed and distinct, so
         // the fault shows only when places are compared with totals.
         d.setText(posItem(1), "1.");
         d.setText(posItem(3), "2.");
       }},
      {"score", [](Game& g, PlainDisplay&) { g.Scores[2] = 99; }},
      {"finished count", [](Game& g, PlainDisplay&) { g.FinishedCount = 1; }},
      {"winner", [](Game& g, PlainDisplay&) { g.Winner = "A"; }},
      {"current player", [](Game& g, PlainDisplay&) { g.CurrentPlayer = 2; }},
      {"darts thrown", [](Game& g, PlainDisplay&) { g.DartsThrown = 1; }},
      {"turn sum", [](Game&, PlainDisplay& d) { d.setText(Item::SeznamHodu, "5, "); }},
      {"multiplier", [](Game& g, PlainDisplay&) { g.Multiplier = 2; }},
      {"hidden field", [](Game&, PlainDisplay& d) { d.setVisible(Item::Hod, false); }},
      {"extra cell", [](Game& g, PlainDisplay& d) { d.appendCell(g.RoundRow, "5"); }},
      {"red total", [](Game&, PlainDisplay& d) { d.setColor(sumItem(4), colors::clSilver); }},
      {"second red", [](Game&, PlainDisplay& d) { d.setColor(sumItem(2), colors::clRed); }},
      {"absent total", [](Game&, PlainDisplay& d) { d.setVisible(sumItem(5), true); }},
      {"spacer", [](Game&, PlainDisplay& d) { d.deleteColumn(0); }},
      {"settings shown", [](Game&, PlainDisplay& d) { d.setVisible(Item::GroupBox1, true); }},
  };
  // A new display and game for each entry, so one breakage can't be noticed on behalf of another.
  for (const auto& [name, breakIt] : breaks) {
    SCOPED_TRACE(name);
    PlainDisplay display;
    Scorer scorer(display);
    scorer.setUp("classic 20 3 A B C D");
    scorer.start();
    scorer.play("10 10 0 | 5 5 5 | 10*3 | 0*3 | 0 0 1");  // D to throw, A and C placed
    // The position must pass before it is broken, otherwise the check below would succeed for the
    // wrong reason.
    ASSERT_EQ(scorer.game.checkConsistency(), "");
    breakIt(scorer.game, display);
    EXPECT_NE(scorer.game.checkConsistency(), "");
  }
}

// Random use of the whole window: any text, any key, any button in any
// phase. The state must hold together after every step.
class RandomUse {
 public:
  // The game's own seeds are derived from the same number, counting up from it with each request,
  // so a seed fixes the draws as well as the actions.
  explicit RandomUse(std::uint32_t seed) : random_(seed), scorer_(display_) {
    scorer_.game.setSeedSource([seed, n = std::uint64_t{0}]() mutable { return seed + n++; });
  }

  // Returns the first problem found, with the step that caused it.
  std::string run(int steps) {
    // Checking after each action ties a problem to the step that caused it, and stopping there
    // keeps later damage out of the message.
    for (int step = 0; step < steps; ++step) {
      const std::string action = act();
      const std::string problem = scorer_.game.checkConsistency();
      if (!problem.empty()) return "step " + std::to_string(step) + " " + action + ": " + problem;
      const Phase now = scorer_.game.phase();
      // Counts the change into Over, not the time spent there, so further actions on a finished
      // game add nothing.
      if (now == Phase::Over && last_ != Phase::Over) ++gamesOver;
      last_ = now;
    }
    return {};
  }

  int gamesOver = 0;

 private:
  Phase last_ = Phase::Setup;
  template <std::size_t N>
  const char* pick(const std::array<const char*, N>& pool) {
    // The distribution includes both bounds, hence N - 1.
    return pool[std::uniform_int_distribution<std::size_t>(0, N - 1)(random_)];
  }
  int roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

  // One roll of 0 to 99 chooses the action: 55 in a hundred are throws, ten are other keys, ten
  // change the roster, and the rest press buttons or move settings. The returned text describes
  // the action for the failure message.
  std::string act() {
    // Mixes plain scores with signs, hexadecimal forms, blanks and text that is no number. "10"
    // stands twice and so comes up twice as often.
    static constexpr std::array<const char*, 24> kThrows = {
        "0",  "1",  "3",   "5",   "7",  "10", "10", "11", "15", "20",  "25",  "50",
        "60", "99", "100", "101", "-1", "$A", " 7", "7a", "",   "ččč", "0x1", "+3"};
    static constexpr std::array<const char*, 8> kSignatures = {"A",  "B", "AB", "č",
                                                               "Ž1", "",  " ",  "ABC"};
    static constexpr std::array<const char*, 7> kTargets = {"10",  "30", "55",  "200",
                                                            "abc", "",   "2000"};
    Game& game = scorer_.game;
    const int r = roll(100);
    if (r < 55) {
      const char* text = pick(kThrows);
      display_.type(Item::Hod, text);
      game.HodKeyDown(roll(4) == 0 ? keys::Space : keys::Enter);
      return std::string("throw '") + text + "'";
    }
    if (r < 65) {
      // Besides the function keys these are codes of no special use here, including zero, a
      // negative and a very large one.
      static constexpr std::array<int, 8> kKeys = {keys::F2, keys::F3, keys::F4, keys::F5,
                                                   0,        65,       -7,       1 << 30};
      const int key = kKeys[roll(8)];
      game.HodKeyDown(key);
      return "key " + std::to_string(key);
    }
    if (r < 75) {
      const char* signature = pick(kSignatures);
      display_.type(Item::Edit3, signature);
      roll(3) == 0 ? game.Button2Click() : game.Button1Click();
      return std::string("roster '") + signature + "'";
    }
    switch (r) {
      case 75:
      case 76:
        game.Button5Click();
        return "draw";
      case 77:
        // The handler runs only if the display reports a change, as in Scorer; case 85 calls both
        // handlers without that condition.
        if (display_.check(Item::RadioButton1)) game.RadioButton1Click();
        return "classic";
      case 78:
        if (display_.check(Item::RadioButton2)) game.RadioButton2Click();
        return "automat";
      case 79:
        // The change event comes before the text, the same order as in Scorer::typeTarget.
        game.Edit2Change();
        display_.type(Item::Edit2, pick(kTargets));
        return "target typed";
      case 80:
        if (game.UpDown2Changing()) display_.stepTarget(roll(2) ? 1 : -1);
        return "target arrow";
      case 81:
      case 82:
        // Steps down twice as often as up, which favours short turns.
        display_.stepDarts(roll(3) == 0 ? 1 : -1);
        return "darts arrow";
      case 83:
        game.Button4Click();
        return "reset";
      case 84:
        // Called directly, without a finished turn before it.
        game.DalsiHrac();
        return "advance";
      case 85:
        game.RadioButton1Click();
        game.RadioButton2Click();
        return "radio events";
      // Rolls 86 to 99 land here, so a start is tried often and a reset is soon followed by a new
      // game.
      default:
        game.Button3Click();
        return "start";
    }
  }

  std::mt19937 random_;
  // Must stay above scorer_, which takes a reference to it while being constructed.
  PlainDisplay display_;
  Scorer scorer_;
};

TEST(RandomUse, KeepsTheGameConsistent) {
  int gamesOver = 0;
  // Fixed seeds, so the seed in the failure message is enough to repeat a run with the same
  // standard library.
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    RandomUse use(seed);
    const std::string problem = use.run(1000);
    ASSERT_EQ(problem, "") << "seed " << seed;
    gamesOver += use.gamesOver;
  }
  // The runs must actually finish games, or they test little.
  EXPECT_GT(gamesOver, 100);
}

}  // namespace
}  // namespace terkolo
