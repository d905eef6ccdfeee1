// SPDX-License-Identifier: GPL-3.0-or-later
// Times the start-up of window programs side by side: from just before the
// process is spawned to the first painted frame it reports, and its peak
// resident memory as the kernel counts it. Each round starts every program
// once, in a rotating order, so drift in the machine's load hits all alike.
// The last program is the baseline the others are compared with.
//
// bench_start RUNS LABEL PROGRAM [LABEL PROGRAM]... BASELINE_LABEL BASELINE_PROGRAM

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

long long monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Run {
  double startMs = 0;
  double peakMiB = 0;
};

// Spawns the program, reads the time of its first paint from its output and
// waits for it to end. Exits the launcher if the program fails.
Run runOnce(const char* program) {
  int out[2];
  if (pipe(out) != 0) std::exit(2);
  const long long spawned = monotonicNs();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  long long painted = 0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(text.c_str(), "first_paint_ns %lld", &painted) != 1) {
    std::fprintf(stderr, "%s failed (status %d), output: %s\n", program, status, text.c_str());
    std::exit(1);
  }
  return {static_cast<double>(painted - spawned) / 1e6,
          static_cast<double>(usage.ru_maxrss) / 1024.0};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 6 || argc % 2 != 0) {
    std::fprintf(stderr,
                 "usage: %s RUNS LABEL PROGRAM [LABEL PROGRAM]... BASELINE_LABEL "
                 "BASELINE_PROGRAM\n",
                 argv[0]);
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  std::vector<const char*> labels, programs;
  for (int i = 2; i + 1 < argc; i += 2) {
    labels.push_back(argv[i]);
    programs.push_back(argv[i + 1]);
  }
  const std::size_t count = programs.size();

  // One untimed start each, so all find their libraries in the page cache.
  for (const char* program : programs) runOnce(program);

  std::vector<std::vector<double>> start(count), peak(count);
  for (int i = 0; i < runs; ++i) {
    for (std::size_t j = 0; j < count; ++j) {
      const std::size_t which = (static_cast<std::size_t>(i) + j) % count;
      const Run r = runOnce(programs[which]);
      start[which].push_back(r.startMs);
      peak[which].push_back(r.peakMiB);
    }
  }

  const double baseStart = median(start[count - 1]), basePeak = median(peak[count - 1]);
  std::printf(
      "| program | runs | start-up to first paint, median | min | vs %s | peak RSS, median | vs "
      "%s |\n",
      labels[count - 1], labels[count - 1]);
  std::printf("|---|---|---|---|---|---|---|\n");
  for (std::size_t w = 0; w < count; ++w) {
    const double s = median(start[w]), p = median(peak[w]);
    std::printf("| %s | %d | %.1f ms | %.1f ms | %.2fx | %.1f MiB | %+.1f MiB |\n", labels[w], runs,
                s, *std::min_element(start[w].begin(), start[w].end()), s / baseStart, p,
                p - basePeak);
  }
  return 0;
}
