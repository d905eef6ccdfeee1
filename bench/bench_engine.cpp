// SPDX-License-Identifier: GPL-3.0-or-later
// The engine alone: whole six-player games typed into the plain display as
// the scorer types them, and the round end with six players.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "game.h"
#include "plain_display.h"

namespace {

using terkolo::Game;
using terkolo::Item;
using terkolo::Phase;
using terkolo::PlainDisplay;
namespace keys = terkolo::keys;

// A small fixed pseudo-random sequence, so every run plays the same games.
class Dice {
 public:
  int roll(int n) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(n));
  }

 private:
  std::uint64_t state_ = 0x2545F4914F6CDD1DULL;
};

// What the scorer types: "0" … "100", made once.
const std::array<std::string, 101>& valueTexts() {
  static const std::array<std::string, 101> texts = [] {
    std::array<std::string, 101> t;
    for (int v = 0; v <= 100; ++v) t[static_cast<std::size_t>(v)] = std::to_string(v);
    return t;
  }();
  return texts;
}

// Six players set up through the display; darts per turn stays at 3.
void setUpSix(PlainDisplay& display, Game& game, bool automat) {
  game.FormCreate();
  if (automat && display.check(Item::RadioButton2)) game.RadioButton2Click();
  for (const char* signature : {"AB", "CD", "EF", "GH", "IJ", "KL"}) {
    display.type(Item::Edit3, signature);
    game.Button1Click();
  }
}

// One Classic dart: a ring 0 … 10.
void classicDart(PlainDisplay& display, Game& game, Dice& dice) {
  display.type(Item::Hod, valueTexts()[static_cast<std::size_t>(dice.roll(11))]);
  game.HodKeyDown(keys::Enter);
}

// One Automat dart: now and then aimed at the points left (so games end),
// otherwise a segment with a random multiplier key.
void automatDart(PlainDisplay& display, Game& game, Dice& dice) {
  const std::int32_t left =
      game.Scores[static_cast<std::size_t>(game.CurrentPlayer)] - game.TurnSum;
  int value = dice.roll(21);
  if (left <= 100 && dice.roll(4) == 0) {
    value = left;
  } else if (const int factor = dice.roll(3); factor > 0) {
    game.HodKeyDown(factor == 1 ? keys::F2 : keys::F3);
  }
  display.type(Item::Hod, valueTexts()[static_cast<std::size_t>(value)]);
  game.HodKeyDown(keys::Enter);
}

// Start, darts until the game is over, reset: all of it counted per dart.
void wholeGames(benchmark::State& state, bool automat) {
  PlainDisplay display;
  Game game(display);
  setUpSix(display, game, automat);
  Dice dice;
  std::int64_t darts = 0, games = 0;
  for (auto _ : state) {
    game.Button3Click();
    while (game.phase() == Phase::Playing) {
      automat ? automatDart(display, game, dice) : classicDart(display, game, dice);
      ++darts;
    }
    benchmark::DoNotOptimize(display.rowCount());
    game.Button4Click();
    ++games;
  }
  state.SetItemsProcessed(darts);
  state.counters["ns_per_dart"] = benchmark::Counter(
      static_cast<double>(darts), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["darts_per_game"] = static_cast<double>(darts) / static_cast<double>(games);
}

void BM_ClassicGame6(benchmark::State& state) { wholeGames(state, false); }
void BM_AutomatGame6(benchmark::State& state) { wholeGames(state, true); }

// The advance past the sixth player: ranking, placing state.range(0) players,
// the new row, and the first player's turn begun. Classic, target 100.
void BM_RoundEnd6(benchmark::State& state) {
  PlainDisplay display;
  Game game(display);
  setUpSix(display, game, false);
  game.Button3Click();
  const auto placed = static_cast<int>(state.range(0));
  std::int64_t rounds = 0;
  for (auto _ : state) {
    // The state the sixth player's last dart leaves behind.
    for (int k = 1; k <= 6; ++k)
      game.Scores[static_cast<std::size_t>(k)] = k <= placed ? 100 + k : 50 + k;
    game.FinishedCount = 0;
    game.CurrentPlayer = 6;
    display.setEnabled(Item::Hod, false);
    game.DalsiHrac();
    if (++rounds % 4096 == 0) {
      state.PauseTiming();
      display.clearRows();
      state.ResumeTiming();
    }
  }
  if (game.phase() != Phase::Playing || game.CurrentPlayer != placed + 1)
    state.SkipWithError("the round did not end as set up");
  state.SetItemsProcessed(rounds);
  state.counters["ns_per_round_end"] = benchmark::Counter(
      static_cast<double>(rounds), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_ClassicGame6);
BENCHMARK(BM_AutomatGame6);
BENCHMARK(BM_RoundEnd6)->Arg(0)->Arg(2);

BENCHMARK_MAIN();
