// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the fuzzer's bytes are the random play's decisions. The
// first byte picks the mode.
#include <cstdio>
#include <cstdlib>

#include "random_play.h"

using terkolo::stress::ByteChoices;
using terkolo::stress::RandomPlay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto mode = data[0] & 1 ? RandomPlay::Mode::AimAtGoal : RandomPlay::Mode::Anything;
  ByteChoices choices(data + 1, size - 1);
  RandomPlay play(choices, mode);
  const std::string problem = play.run(static_cast<long>(size) * 4);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
