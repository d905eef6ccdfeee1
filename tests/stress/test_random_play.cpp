// SPDX-License-Identifier: GPL-3.0-or-later
// Short random play on every test run; random_play (or the fuzzer) runs the
// long version. Seeds are fixed so that a failure repeats.
#include <gtest/gtest.h>

#include <functional>

#include "random_play.h"

namespace terkolo::stress {
namespace {

std::string repeat(std::uint64_t seed, long events, const char* mode) {
  return "seed " + std::to_string(seed) + "; repeat with: random_play " + std::to_string(seed) +
         " " + std::to_string(events) + " " + mode;
}

TEST(RandomPlay, AnythingAtAnyMomentKeepsEveryRule) {
  constexpr long kEvents = 4000;
  long started = 0, over = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SeededChoices choices(seed);
    RandomPlay play(choices, RandomPlay::Mode::Anything);
    ASSERT_EQ(play.run(kEvents), "") << repeat(seed, kEvents, "anything");
    started += play.watch().gamesStarted();
    over += play.watch().gamesOver();
  }
  // Random play must get into games and out of some, or it checks little.
  EXPECT_GT(started, 1000);
  EXPECT_GT(over, 20);
}

TEST(RandomPlay, GamesAimedAtTheGoalEnd) {
  constexpr long kEvents = 4000;
  long over = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SeededChoices choices(seed);
    RandomPlay play(choices, RandomPlay::Mode::AimAtGoal);
    ASSERT_EQ(play.run(kEvents), "") << repeat(seed, kEvents, "aimed");
    over += play.watch().gamesOver();
  }
  EXPECT_GT(over, 400);
}

// The event checks must see a game that did something other than the event
// asked for, or the random runs prove little.
TEST(PlayWatch, NoticesAnEventDoneWrong) {
  struct Case {
    const char* name;
    const char* setup;  // darts to throw before the event, in the throw field
    Event said;
    std::function<void(Game&, PlainDisplay&)> done;
  };
  const auto throwing = [](const char* text) {
    return [text](Game& g, PlainDisplay& d) {
      d.type(Item::Hod, text);
      g.HodKeyDown(keys::Enter);
    };
  };
  const std::vector<Case> cases = {
      {"another value", "", {Event::Kind::Throw, "5", keys::Enter, 0, "5"}, throwing("6")},
      {"overshoot taken as a checkout",
       "50 50 50 20",
       {Event::Kind::Throw, "40", keys::Enter, 0, "40"},
       throwing("30")},
      {"correction ignored",
       "7",
       {Event::Kind::Key, "", keys::F5, 0, ""},
       [](Game&, PlainDisplay&) {}},
      {"focus lost",
       "",
       {Event::Kind::Key, "", 65, 0, ""},
       [](Game&, PlainDisplay& d) { d.setFocus(Item::Edit3); }},
      {"a key that should do nothing",
       "",
       {Event::Kind::Key, "", 65, 0, ""},
       [](Game& g, PlainDisplay&) { g.HodKeyDown(keys::F2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlainDisplay display;
    Game game(display);
    game.FormCreate();
    PlayWatch watch(game, display);
    const auto act = [&](Event event, const std::function<void()>& doIt) {
      watch.before(event);
      doIt();
      return watch.after(event);
    };
    for (const char* name : {"A", "B"}) {
      Event add{Event::Kind::Add, name, 0, 0, name};
      display.type(Item::Edit3, name);
      ASSERT_EQ(act(add, [&] { game.Button1Click(); }), "");
    }
    display.check(Item::RadioButton2);
    game.RadioButton2Click();
    ASSERT_EQ(act({Event::Kind::Start, "", 0, 0, ""}, [&] { game.Button3Click(); }), "");
    for (const std::string& value : {std::string(c.setup)}) {
      std::size_t at = 0;
      while (at < value.size()) {
        const std::size_t end = std::min(value.find(' ', at), value.size());
        const std::string text = value.substr(at, end - at);
        display.type(Item::Hod, text);
        ASSERT_EQ(act({Event::Kind::Throw, text, keys::Enter, 0, text},
                      [&] { game.HodKeyDown(keys::Enter); }),
                  "");
        at = end + 1;
      }
    }
    if (c.said.kind == Event::Kind::Throw) display.type(Item::Hod, c.said.text);
    EXPECT_NE(act(c.said, [&] { c.done(game, display); }), "");
  }
}

}  // namespace
}  // namespace terkolo::stress
