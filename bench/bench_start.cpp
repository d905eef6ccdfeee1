// Times the start-up of two window programs side by side: from just before the
// process is spawned to the first painted frame it reports, and its peak
// resident memory as the kernel counts it. Runs alternate between the two so
// drift in the machine's load hits both alike.
//
// bench_start RUNS LABEL PROGRAM BASELINE_LABEL BASELINE_PROGRAM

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
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s RUNS LABEL PROGRAM BASELINE_LABEL BASELINE_PROGRAM\n", argv[0]);
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  const char* programs[2] = {argv[3], argv[5]};
  const char* labels[2] = {argv[2], argv[4]};

  // One untimed start each, so both find the libraries in the page cache.
  for (const char* program : programs) runOnce(program);

  std::vector<double> start[2], peak[2];
  for (int i = 0; i < runs; ++i) {
    for (int j = 0; j < 2; ++j) {
      const int which = (i + j) % 2;
      const Run r = runOnce(programs[which]);
      start[which].push_back(r.startMs);
      peak[which].push_back(r.peakMiB);
    }
  }

  const double startMs[2] = {median(start[0]), median(start[1])};
  const double peakMiB[2] = {median(peak[0]), median(peak[1])};
  std::printf("| program | runs | start-up to first paint, median | min | peak RSS, median |\n");
  std::printf("|---|---|---|---|---|\n");
  for (int w = 0; w < 2; ++w) {
    std::printf("| %s | %d | %.1f ms | %.1f ms | %.1f MiB |\n", labels[w], runs, startMs[w],
                *std::min_element(start[w].begin(), start[w].end()), peakMiB[w]);
  }
  std::printf("| %s vs %s | | %.2fx | | %+.1f MiB |\n", labels[0], labels[1],
              startMs[0] / startMs[1], peakMiB[0] - peakMiB[1]);
  return 0;
}
