// SPDX-License-Identifier: GPL-3.0-or-later
// The long random run: random_play [seed] [events] [anything|aimed|both]
// Without a seed it takes one from the clock; the seed is printed either way,
// so any failure can be repeated.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "random_play.h"

using terkolo::stress::RandomPlay;
using terkolo::stress::SeededChoices;

namespace {

// Plays one mode from a fresh SeededChoices, so its outcome does not depend on a run before it.
// `choices` is declared ahead of `game`, which keeps a reference to it, and so outlives it. The
// name printed is the word main() takes as its third argument.
bool play(std::uint64_t seed, long events, RandomPlay::Mode mode, const char* name) {
  SeededChoices choices(seed);
  RandomPlay game(choices, mode);
  // The steady clock is not moved by changes to the system time, so the rate stays meaningful.
  const auto begin = std::chrono::steady_clock::now();
  const std::string problem = game.run(events);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
  std::printf("%s, seed %llu: %ld events in %.1f s (%.0f a second), %ld games started, %ld over\n",
              name, static_cast<unsigned long long>(seed), game.events(), took.count(),
              game.events() / took.count(), game.watch().gamesStarted(), game.watch().gamesOver());
  if (problem.empty()) return true;
  std::printf("FAILED with seed %llu (%s): %s\n", static_cast<unsigned long long>(seed), name,
              problem.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Text that does not begin with a number gives seed 0.
  const std::uint64_t seed =
      argc > 1
          ? std::strtoull(argv[1], nullptr, 10)
          : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  const long events = argc > 2 ? std::atol(argv[2]) : 1'000'000;
  const std::string mode = argc > 3 ? argv[3] : "both";
  if (mode != "anything" && mode != "aimed" && mode != "both") {
    std::fprintf(stderr, "usage: random_play [seed] [events] [anything|aimed|both]\n");
    return 2;
  }
  bool ok = true;
  // play() stands before `&& ok`, so the second mode still runs when the first has failed, and a
  // failure in either is kept.
  if (mode != "aimed") ok = play(seed, events, RandomPlay::Mode::Anything, "anything") && ok;
  if (mode != "anything") ok = play(seed, events, RandomPlay::Mode::AimAtGoal, "aimed") && ok;
  // 1 means a check failed; 2, above, means wrong arguments.
  return ok ? 0 : 1;
}
