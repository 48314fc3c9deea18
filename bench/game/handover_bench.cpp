// bench_handover: every frame of the game's hand-overs between screens, played headless
// through the whole day (policy, splash, menu, map, the ten mini-games each to its popup,
// the photo, the snapshot screen, home), a round of menu → map → mini-game 1 → home (the
// map) → menu, the wake-up walkthrough (the popup's replay, then its home) and the closing
// walkthrough (the snapshot screen's retry) — first quiet (on the cores it was given), then
// contended (on two of them, a busy process of its own spinning on one, as the system and
// other apps keep a phone's cores busy).
// A frame's cost is the main thread's wall time from the frame's start to its end (touch
// handling before it included, the runner's screenshots not): what the player waits for,
// work on other threads competing for the cores included. Its CPU time is printed beside
// it. Mesa's rasteriser runs on the main thread (LP_NUM_THREADS=0), so drawing counts in
// full. A hand-over is the frames of its fade and the frame before and after it; they are
// paced to 30 a second, as a display paces them. For each, the worst frame quiet and
// contended, and where the contended one's time went — decoding images (waits for a
// worker included), parsing and building scene files, uploading textures, other — then the
// busiest screen's frames outside hand-overs (quiet). Run it on two cores
// (`taskset -c 0,1`) to see a small phone's.
// With --slices the images decode in slices of the main thread's frames, as where there
// are no threads (the web edition), instead of on worker threads.
// Targets: every hand-over's worst frame, quiet and contended, and the busiest screen's
// mean frame within the 33.3 ms budget of 30 frames a second, on wall time. Exits 1 when
// a run does not pass or the contended setting cannot be made.
// Depends on: busy_core.h, game_runs.h, runner/node_lookup.h, stage core (director, cost meter),
//        stage/image.h (the decoding back-end).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "busy_core.h"
#include "game_runs.h"
#include "runner/node_lookup.h"
#include "stage/cost_meter.h"
#include "stage/director.h"
#include "stage/image.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 30;

struct Frame {
  double wallMs = 0, cpuMs = 0;
  stage::Costs costs;
  bool fading = false;
  std::string screen;  // the running screen at the frame's end (during a fade, the incoming one)

  double costMs() const { return wallMs; }
  double ms(stage::CostKind kind) const { return (costs.cpu[int(kind)] + costs.waited[int(kind)]) * 1000; }
};

// Records each frame; paces the frames of hand-overs to 30 a second of wall clock, as the
// display paces them (the desktop host sleeps out each frame's slot, a phone waits for
// the next frame), so the decoding workers have the time between frames that they have
// there. The rest is played back to back, to keep the run short.
struct Recorder {
  std::vector<Frame> frames;
  double lastCpu = stage::threadCpuSeconds();
  std::chrono::steady_clock::time_point lastWall = std::chrono::steady_clock::now();

  void restart() { lastCpu = stage::threadCpuSeconds(), lastWall = std::chrono::steady_clock::now(); }

  void afterFrame() {
    Frame f;
    f.cpuMs = (stage::threadCpuSeconds() - lastCpu) * 1000;
    f.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - lastWall).count();
    f.costs = stage::takeCosts();
    stage::Director* director = stage::Director::getInstance();
    f.fading = director->getTransition() != nullptr;
    f.screen = kestrawin::scenario::screenClassName(director->getRunningScene());
    const bool inHandOver = f.fading || (!frames.empty() && frames.back().fading);
    frames.push_back(std::move(f));
    if (inHandOver) std::this_thread::sleep_until(lastWall + std::chrono::duration<double>(1.0 / 30));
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

// A hand-over's worst frame.
struct Worst {
  std::string label;
  size_t frames = 0;
  Frame frame;
};

std::vector<Worst> worstFrames(const std::vector<Frame>& frames) {
  std::vector<Worst> found;
  for (const HandOver& h : handOvers(frames)) {
    size_t worst = h.first;
    for (size_t i = h.first; i <= h.last; ++i)
      if (frames[i].costMs() > frames[worst].costMs()) worst = i;
    found.push_back({h.from + " -> " + h.to, h.last - h.first + 1, frames[worst]});
  }
  return found;
}

// The worst frame of them all.
const Frame* worstOf(const std::vector<std::vector<Worst>>& runs) {
  const Frame* worst = nullptr;
  for (const std::vector<Worst>& run : runs)
    for (const Worst& w : run)
      if (!worst || w.frame.costMs() > worst->costMs()) worst = &w.frame;
  return worst;
}

std::string parts(const Frame& w) {
  const double decode = w.ms(stage::CostKind::Decode), parse = w.ms(stage::CostKind::Parse),
               upload = w.ms(stage::CostKind::Upload);
  char text[96];
  std::snprintf(text, sizeof text, "%.1f / %.1f / %.1f / %.1f", decode, parse, upload,
                std::max(0.0, w.costMs() - decode - parse - upload));
  return text;
}

// Each hand-over of each run, the quiet and the contended side by side (paired when the
// two played the same hand-overs, as a deterministic run does), the contended one's worst
// frame taken apart.
void reportHandOvers(const std::vector<std::vector<Worst>>& quiet, const std::vector<std::vector<Worst>>& busy,
                     const char* const* names) {
  std::printf("%-52s %6s %19s %19s  %s\n", "hand-over", "frames", "quiet: wall / cpu", "busy: wall / cpu",
              "busy's worst frame: decode / parse / upload / other ms");
  for (size_t run = 0; run < quiet.size(); ++run) {
    std::printf("-- %s\n", names[run]);
    const std::vector<Worst>& q = quiet[run];
    const std::vector<Worst>& b = busy[run];
    const bool paired = q.size() == b.size() &&
                        std::equal(q.begin(), q.end(), b.begin(), [](const Worst& x, const Worst& y) { return x.label == y.label; });
    if (!paired) std::printf("   (the contended run played other hand-overs: printed after the quiet ones)\n");
    for (size_t i = 0; i < q.size(); ++i) {
      const Worst* qi = &q[i];
      const Worst* bi = paired ? &b[i] : nullptr;
      char qCell[32], bCell[32] = "";
      std::snprintf(qCell, sizeof qCell, "%.1f / %.1f", qi->frame.wallMs, qi->frame.cpuMs);
      if (bi) std::snprintf(bCell, sizeof bCell, "%.1f / %.1f", bi->frame.wallMs, bi->frame.cpuMs);
      const bool over = qi->frame.costMs() > kBudgetMs || (bi && bi->frame.costMs() > kBudgetMs);
      std::printf("%-52s %6zu %19s %19s  %s%s\n", qi->label.c_str(), qi->frames, qCell, bCell,
                  bi ? parts(bi->frame).c_str() : "", over ? "  over budget" : "");
    }
    if (!paired)
      for (const Worst& w : b)
        std::printf("%-52s %6zu %19s %10.1f / %.1f  %s%s\n", w.label.c_str(), w.frames, "", w.frame.wallMs,
                    w.frame.cpuMs, parts(w.frame).c_str(), w.frame.costMs() > kBudgetMs ? "  over budget" : "");
  }
}

// The verdict on the wall clock, the CPU time beside it.
void reportWorst(const char* setting, const std::vector<std::vector<Worst>>& runs) {
  const Frame* worst = worstOf(runs);
  const double wall = worst ? worst->wallMs : 0, cpu = worst ? worst->cpuMs : 0;
  std::printf("worst hand-over frame, %s: wall %.1f ms, cpu %.1f ms (target <= %.1f ms of wall): %s\n", setting, wall,
              cpu, kBudgetMs, wall <= kBudgetMs ? "met" : "MISSED");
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

// Plays the four runs, each frame recorded; false when one did not pass.
bool playRuns(std::vector<std::vector<Frame>>& runs) {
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
      return false;
    }
    runs.push_back(std::move(recorder.frames));
  }
  return true;
}

// The contended runs on two cores, a busy process spinning on the second; false when they
// could not be set up or did not pass. The busy process stops on the way out, however
// they end, and at its limit in any case (well past a slow machine's runs).
constexpr unsigned kBusyLimitSeconds = 1200;

bool playContended(std::vector<std::vector<Frame>>& runs) {
  const std::vector<int> cores = gamebench::twoCores();
  if (cores.empty()) {
    std::fprintf(stderr, "the contended runs need two cores; this process may run on one\n");
    return false;
  }
  if (!gamebench::runOnCores(cores)) return false;
  std::optional<gamebench::BusyCore> busy = gamebench::BusyCore::start(cores[1], kBusyLimitSeconds);
  if (!busy) return false;
  std::printf("contended: cores %d and %d, a busy process of the benchmark's own spinning on core %d\n", cores[0],
              cores[1], cores[1]);
  if (!playRuns(runs)) return false;
  if (!busy->running()) {
    std::fprintf(stderr, "the busy process ended before the contended runs did\n");
    return false;
  }
  return true;
}

std::vector<std::vector<Worst>> worstFrames(const std::vector<std::vector<Frame>>& runs) {
  std::vector<std::vector<Worst>> worst;
  for (const std::vector<Frame>& frames : runs) worst.push_back(worstFrames(frames));
  return worst;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "0", 0);  // before any GL context: rasterise on the calling thread
  const bool slices = argc > 1 && std::string(argv[1]) == "--slices";
  if (slices) stage::setImageDecoding(stage::ImageDecoding::Slices);
  std::printf("images decoded %s\n", slices ? "in slices of the main thread's frames" : "on worker threads");
  std::vector<std::vector<Frame>> quiet, busy;
  if (!playRuns(quiet) || !playContended(busy)) return 1;
  const std::vector<std::vector<Worst>> quietWorst = worstFrames(quiet), busyWorst = worstFrames(busy);
  reportHandOvers(quietWorst, busyWorst, kRunNames);
  reportWorst("quiet", quietWorst);
  reportWorst("two cores, one busy", busyWorst);
  reportBusiestScreen(quiet);
  return 0;
}
