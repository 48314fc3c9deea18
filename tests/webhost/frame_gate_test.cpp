// frame_gate_test.cpp: the web loop's choice of animation frames, over tables of the
// timestamps a display gives: on time at 60 and 120 Hz, a frame late, a long stall, and a
// start after the clock was stopped.
// Depends on: platform/web/frame_gate.h, GoogleTest.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame_gate.h"

namespace {

using kestrawin::web::decideFrame;
using kestrawin::web::FrameGate;

constexpr double kInterval = 1000.0 / 30;

struct Played {
  std::string drawn;        // one letter per animation frame: D drew a game frame, . did not
  std::vector<int> stepsMs;  // dt of each game frame, rounded to whole ms
};

Played play(FrameGate& gate, const std::vector<double>& stamps) {
  Played out;
  for (double stamp : stamps) {
    auto decision = decideFrame(gate, stamp, kInterval);
    out.drawn += decision.draw ? 'D' : '.';
    if (decision.draw) out.stepsMs.push_back(int(std::lround(decision.dt * 1000)));
  }
  return out;
}

// Display frames of `hz` from `from` to `to` ms, leaving out those in `missing` (by index).
std::vector<double> display(double hz, double from, double to, std::vector<int> missing = {}) {
  std::vector<double> stamps;
  for (int i = 0; from + i * 1000.0 / hz <= to + 1e-9; ++i)
    if (std::find(missing.begin(), missing.end(), i) == missing.end()) stamps.push_back(from + i * 1000.0 / hz);
  return stamps;
}

TEST(FrameGate, DrawsOnTheGridOfItsOwnTimestamps) {
  struct Case {
    const char* what;
    std::vector<double> stamps;
    std::string drawn;
    std::vector<int> stepsMs;
  };
  const Case cases[] = {
      {"60 Hz, on time: every other display frame", display(60, 1000, 1100), "D.D.D.D", {33, 33, 33, 33}},
      {"60 Hz, the display a little fast: still every other one",
       display(59.94 * 1.002, 1000, 1100), "D.D.D.D", {33, 33, 33, 33}},
      {"120 Hz: every fourth", display(120, 0, 100), "D...D...D...D", {33, 33, 33, 33}},
      // The frame at 33.3 ms came a display frame late (the main thread was busy): it draws
      // when it comes, the next display frame catches up, then the grid goes on.
      {"a frame late", display(60, 0, 116.7, {2}), "D.DD.D.", {33, 50, 17, 33}},
      {"two frames late: drawn, then one frame of catching up", display(60, 0, 133.4, {2, 3}),
       "D.DD.D.", {33, 67, 17, 33}},
      // Half a second with no animation frame: one step of at most 0.25 s, one of catching
      // up, then the grid starts again from the late frame.
      {"a long stall", {0, 16.7, 33.3, 533.3, 550, 566.7, 583.3, 600, 616.7}, "D.DDD.D.D", {33, 33, 250, 17, 33, 33}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameGate gate;
    Played played = play(gate, c.stamps);
    EXPECT_EQ(played.drawn, c.drawn);
    EXPECT_EQ(played.stepsMs, c.stepsMs);
  }
}

// After the clock was stopped (the page hidden, paused), the first frame plays one interval,
// whatever time went by, and the grid starts from it.
TEST(FrameGate, AFreshGateStartsWithOneIntervalFromItsFirstFrame) {
  FrameGate gate;
  play(gate, display(60, 0, 50));
  gate.fresh = true;
  Played played = play(gate, display(60, 60000, 60050));
  EXPECT_EQ(played.drawn, "D.D.");
  EXPECT_EQ(played.stepsMs, (std::vector<int>{33, 33}));
}

}  // namespace
