// bench_memory: the game's resident memory, played headless with every frame drawn.
// 1. The whole day and the wake-up walkthrough, each in a process of its own: the peak
//    resident size of the run (VmHWM). Target: at most 150 MB each.
// 2. Twenty rounds of main menu → level map → mini-game 1 → home → main menu in one run:
//    after each round, the heap in use (malloc's figures, every arena and mapped block)
//    and the resident size (after returning free heap pages, which moves it by whole
//    blocks of big pictures), and the heap's growth a round from the second round to the
//    last (the first still fills caches and pools). Target: no growth — at most 64 KB a
//    round.
// Prints each figure against its target; exits 1 when a run does not pass.
// Depends on: game_runs.h (the scenario runner and the game).
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "game_runs.h"

namespace {

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in kB.
long statusKb(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// Bytes the program holds from malloc now, in kB.
long heapInUseKb() {
  struct mallinfo2 info = mallinfo2();
  return long((info.uordblks + info.hblkhd) / 1024);
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

// The peak resident size, in MB, of playing `file` in a child process (so each run's peak
// is its own); negative when it did not pass.
double peakOfRun(const std::string& file) {
  int channel[2];
  if (::pipe(channel) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    const long kb = gamebench::play(file, true, {}) ? statusKb("VmHWM") : -1;
    const ssize_t written = ::write(channel[1], &kb, sizeof kb);
    ::_exit(written == sizeof kb ? 0 : 1);
  }
  ::close(channel[1]);
  long kb = -1;
  if (child < 0 || ::read(channel[0], &kb, sizeof kb) != sizeof kb) kb = -1;
  ::close(channel[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  return kb < 0 ? -1 : double(kb) / 1024;
}

}  // namespace

int main() {
  constexpr double kPeakTargetMb = 150, kGrowthTargetKb = 64;
  constexpr int kRounds = 20;

  for (const auto& [what, file] : {std::pair{"the whole day", gamebench::wholeDayFile()},
                                   std::pair{"wake-up walkthrough", gamebench::walkthroughFile()}}) {
    const double peakMb = peakOfRun(file);
    if (peakMb < 0) return 1;
    std::printf("%s: peak resident %.1f MB (target <= %.0f MB): %s\n", what, peakMb, kPeakTargetMb,
                verdict(peakMb <= kPeakTargetMb));
  }

  std::vector<size_t> roundEnds;
  const std::string rounds = gamebench::roundsScenario(kRounds, &roundEnds);
  std::vector<long> heapKb, rssKb;
  kestrawin::scenario::RunnerOptions options;
  options.afterStep = [&](size_t step) {
    if (std::find(roundEnds.begin(), roundEnds.end(), step) == roundEnds.end()) return;
    malloc_trim(0);
    heapKb.push_back(heapInUseKb());
    rssKb.push_back(statusKb("VmRSS"));
  };
  if (!gamebench::play(rounds, false, options) || heapKb.size() != size_t(kRounds)) return 1;
  auto printMb = [](const char* what, const std::vector<long>& kb) {
    std::printf("%s after each round (MB):", what);
    for (long k : kb) std::printf(" %.2f", double(k) / 1024);
    std::printf("\n");
  };
  printMb("heap in use", heapKb);
  printMb("resident   ", rssKb);
  const double growthKb = double(heapKb.back() - heapKb[1]) / (kRounds - 2);
  const double rssGrowthKb = double(rssKb.back() - rssKb[1]) / (kRounds - 2);
  std::printf("%d rounds of menu, map, mini-game 1, home: heap %+.1f KB a round from round 2 to %d (target <= %.0f KB): "
              "%s; resident %+.1f KB a round\n",
              kRounds, growthKb, kRounds, kGrowthTargetKb, verdict(growthKb <= kGrowthTargetKb), rssGrowthKb);
  return 0;
}
