// bench_handover: every frame of the game's hand-overs between screens, played headless
// through the whole day (policy, splash, menu, map, the ten mini-games each to its popup,
// the photo, the snapshot screen, home), a round of menu → map → mini-game 1 → home (the
// map) → menu, the wake-up walkthrough (the popup's replay, then its home) and the closing
// walkthrough (the snapshot screen's retry).
// A frame's cost is the main thread's wall time from the end of one frame to the end of
// the next (touch handling in between included, the runner's screenshots not): what the
// player waits for, work on other threads competing for the cores included. Its CPU time
// is printed beside it. Mesa's rasteriser runs on the main thread (LP_NUM_THREADS=0), so
// drawing counts in full. A hand-over is the frames of its fade and the frame before and
// after it. For each, the worst frame and where its time went — decoding images, parsing
// and building scene files, uploading textures, other — then the busiest screen's frames
// outside hand-overs. Run it on two cores (`taskset -c 0,1`) to see a small phone's.
// With --slices the images decode in slices of the main thread's frames, as where there
// are no threads (the web edition), instead of on worker threads.
// Targets: every hand-over's worst frame and the busiest screen's mean frame within the
// 33.3 ms budget of 30 frames a second. Exits 1 when a run does not pass.
// Depends on: game_runs.h, runner/node_lookup.h, stage core (director, cost meter),
//        stage/image.h (the decoding back-end).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "game_runs.h"
#include "runner/node_lookup.h"
#include "stage/cost_meter.h"
#include "stage/director.h"
#include "stage/image.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 30;

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Frame {
  double wallMs = 0, cpuMs = 0;
  stage::Costs costs;
  bool fading = false;
  std::string screen;  // the running screen at the frame's end (during a fade, the incoming one)

  double costMs() const { return wallMs; }
  double ms(stage::CostKind kind) const { return (costs.cpu[int(kind)] + costs.waited[int(kind)]) * 1000; }
};

struct Recorder {
  std::vector<Frame> frames;
  double lastCpu = stage::threadCpuSeconds(), lastWall = wallSeconds();

  void restart() { lastCpu = stage::threadCpuSeconds(), lastWall = wallSeconds(); }

  void afterFrame() {
    Frame f;
    f.cpuMs = (stage::threadCpuSeconds() - lastCpu) * 1000;
    f.wallMs = (wallSeconds() - lastWall) * 1000;
    f.costs = stage::takeCosts();
    stage::Director* director = stage::Director::getInstance();
    f.fading = director->getTransition() != nullptr;
    f.screen = kestrawin::scenario::screenClassName(director->getRunningScene());
    frames.push_back(std::move(f));
    restart();
  }
};

struct HandOver {
  std::string from, to;
  size_t first = 0, last = 0;  // frames, inclusive
};

// Runs of fading frames, widened by a frame on each side; the first frame (the game's
// start) belongs to none.
std::vector<HandOver> handOvers(const std::vector<Frame>& frames) {
  std::vector<HandOver> found;
  for (size_t i = 1; i < frames.size(); ++i) {
    if (!frames[i].fading || frames[i - 1].fading) continue;
    size_t end = i;
    while (end + 1 < frames.size() && frames[end + 1].fading) ++end;
    HandOver h;
    h.from = frames[i - 1].screen;
    h.to = frames[i].screen;
    h.first = i - 1 > 0 ? i - 1 : 1;
    h.last = std::min(end + 1, frames.size() - 1);
    found.push_back(h);
  }
  return found;
}

// Prints each hand-over of each run; returns the worst frame of them all.
double reportHandOvers(const std::vector<std::vector<Frame>>& runs, const char* const* names) {
  std::printf("%-52s %6s %9s %7s  %s\n", "hand-over", "frames", "worst ms", "cpu ms",
              "worst frame: decode / parse / upload / other ms");
  double worstOfAll = 0;
  for (size_t run = 0; run < runs.size(); ++run) {
    const std::vector<Frame>& frames = runs[run];
    std::printf("-- %s\n", names[run]);
    for (const HandOver& h : handOvers(frames)) {
      size_t worst = h.first;
      for (size_t i = h.first; i <= h.last; ++i)
        if (frames[i].costMs() > frames[worst].costMs()) worst = i;
      const Frame& w = frames[worst];
      const double decode = w.ms(stage::CostKind::Decode), parse = w.ms(stage::CostKind::Parse),
                   upload = w.ms(stage::CostKind::Upload);
      const std::string label = h.from + " -> " + h.to;
      std::printf("%-52s %6zu %9.1f %7.1f  %.1f / %.1f / %.1f / %.1f%s\n", label.c_str(), h.last - h.first + 1,
                  w.costMs(), w.cpuMs, decode, parse, upload, std::max(0.0, w.costMs() - decode - parse - upload),
                  w.costMs() <= kBudgetMs ? "" : "  over budget");
      worstOfAll = std::max(worstOfAll, w.costMs());
    }
  }
  return worstOfAll;
}

// The screen whose frames outside hand-overs cost most on average: its mean and worst.
void reportBusiestScreen(const std::vector<std::vector<Frame>>& runs) {
  struct Sum {
    double total = 0, worst = 0;
    size_t count = 0;
  };
  std::map<std::string, Sum> byScreen;
  for (const std::vector<Frame>& frames : runs) {
    std::vector<bool> inHandOver(frames.size(), false);
    if (!frames.empty()) inHandOver[0] = true;  // the game's start
    for (const HandOver& h : handOvers(frames))
      for (size_t i = h.first; i <= h.last; ++i) inHandOver[i] = true;
    for (size_t i = 0; i < frames.size(); ++i) {
      if (inHandOver[i]) continue;
      Sum& s = byScreen[frames[i].screen];
      s.total += frames[i].costMs();
      s.worst = std::max(s.worst, frames[i].costMs());
      ++s.count;
    }
  }
  std::string busiest;
  double busiestMean = -1;
  for (const auto& [screen, s] : byScreen) {
    const double mean = s.total / double(s.count);
    std::printf("screen %-44s %6zu frames, mean %5.1f ms, worst %5.1f ms\n", screen.c_str(), s.count, mean, s.worst);
    if (mean > busiestMean) busiestMean = mean, busiest = screen;
  }
  if (!busiest.empty())
    std::printf("busiest screen %s: mean frame %.1f ms (target <= %.1f ms): %s\n", busiest.c_str(), busiestMean, kBudgetMs,
                busiestMean <= kBudgetMs ? "met" : "MISSED");
}

// What is played: a scenario file, or (empty) one round of play.
const char* const kRunNames[] = {"the whole day", "a round of play", "wake-up walkthrough (replay, home)",
                                 "closing walkthrough (retry)"};

std::string runFile(int run) {
  switch (run) {
    case 0: return gamebench::wholeDayFile();
    case 2: return gamebench::walkthroughFile();
    case 3: return gamebench::closingWalkthroughFile();
    default: return "";
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "0", 0);  // before any GL context: rasterise on the calling thread
  const bool slices = argc > 1 && std::string(argv[1]) == "--slices";
  if (slices) stage::setImageDecoding(stage::ImageDecoding::Slices);
  std::printf("images decoded %s\n", slices ? "in slices of the main thread's frames" : "on worker threads");
  std::vector<std::vector<Frame>> runs;
  for (int run = 0; run < 4; ++run) {
    Recorder recorder;
    kestrawin::scenario::RunnerOptions options;
    options.afterFrame = [&] { recorder.afterFrame(); };
    const std::string file = runFile(run);
    const std::vector<bool> shots = gamebench::screenshotSteps(file);
    options.afterStep = [&](size_t step) {
      if (step < shots.size() && shots[step]) recorder.restart();  // not the game's work
    };
    const bool passed = file.empty() ? gamebench::play(gamebench::roundsScenario(1, nullptr), false, options)
                                     : gamebench::play(file, true, options);
    if (!passed) {
      std::fprintf(stderr, "%s did not pass\n", kRunNames[run]);
      return 1;
    }
    runs.push_back(std::move(recorder.frames));
  }
  const double worst = reportHandOvers(runs, kRunNames);
  std::printf("worst hand-over frame (wall): %.1f ms (target <= %.1f ms): %s\n", worst, kBudgetMs,
              worst <= kBudgetMs ? "met" : "MISSED");
  reportBusiestScreen(runs);
  return 0;
}
