#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The random play driven by libFuzzer (clang), with AddressSanitizer and
# UndefinedBehaviorSanitizer. Arguments go to the fuzzer, e.g.
#   bash scripts/fuzz.sh -max_total_time=600
# A failing input is saved as crash-*; run the fuzzer on that file to repeat it.
set -euo pipefail
source "$(dirname "$0")/caller.sh"
as_sudo_caller "$0" "$@"
cd "$(dirname "$0")/.."

bash scripts/deps.sh clang libclang-rt-14-dev
build=${BUILD_DIR:-build-fuzz}
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTERKOLO_FUZZ=ON -DTERKOLO_SANITIZE=ON -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_random_play
mkdir -p "$build/corpus"
"$build/tests/stress/fuzz_random_play" -max_len=4096 "$@" "$build/corpus"
