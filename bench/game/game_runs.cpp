// game_runs.cpp: scenarios against the game for the benchmarks.
// Depends on: game_runs.h, runner/scenario.h, native_start.h, stage/log.h.
#include "game_runs.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "native_start.h"
#include "runner/scenario.h"
#include "stage/log.h"

namespace gamebench {

namespace {

// One round, from the main menu back to it (waits as a child waits for each screen to listen).
const char* const kRound =
    "tap playBtn\n"
    "wait 1.1\n"
    "expect scene GamePlaySceneSelection\n"
    "wait 3.5\n"
    "tap btns/1\n"
    "wait 0.6\n"
    "expect scene GamePlaySceneGetUp\n"
    "wait 6.4\n"  // the loading overlay takes every touch for its first 6.2 s
    "tap home\n"
    "wait 0.6\n"
    "expect scene GamePlaySceneSelection\n"
    "wait 3.5\n"
    "tap-at 400 50\n"
    "wait 0.6\n"
    "expect scene MainMenu\n"
    "wait 8.5\n";
constexpr size_t kStepsBeforeRounds = 4;  // frames 1, wait 7, expect, wait 1.5
// Must equal the number of lines in kRound, since each line is one step. If a line is added there
// without changing this, every round end reported by roundsScenario shifts.
constexpr size_t kStepsARound = 16;

}  // namespace

std::string walkthroughFile() { return KESTRAWIN_SCENARIOS_DIR "/getup_walkthrough.scn"; }
std::string wholeDayFile() { return KESTRAWIN_SCENARIOS_DIR "/whole_day.scn"; }
std::string closingWalkthroughFile() { return KESTRAWIN_SCENARIOS_DIR "/close_walkthrough.scn"; }

// The four start-up lines appear once and kRound is appended for each round, so zero rounds gives
// a scenario that just reaches the main menu. roundEnds may be null; otherwise indices are
// appended to it without clearing what it held.
std::string roundsScenario(int rounds, std::vector<size_t>* roundEnds) {
  std::string text = "frames 1\nwait 7.0\nexpect scene MainMenu\nwait 1.5\n";
  for (int r = 0; r < rounds; ++r) {
    text += kRound;
    // Zero-based index of the round's last wait: the first round ends at 4 + 16 - 1 = 19, the
    // second at 35.
    if (roundEnds) roundEnds->push_back(kStepsBeforeRounds + kStepsARound * size_t(r + 1) - 1);
  }
  return text;
}

std::vector<bool> screenshotSteps(const std::string& file) {
  std::ifstream in(file);
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  std::vector<bool> shots;
  // One entry for each parsed step, in order, so the index matches the step number handed to
  // afterStep. Parse errors are not reported here.
  for (const kestrawin::scenario::Step& step : kestrawin::scenario::parseScenario(text.str(), file).scenario.steps)
    shots.push_back(step.op == kestrawin::scenario::Op::Screenshot);
  return shots;
}

bool play(const std::string& textOrFile, bool isFile, kestrawin::scenario::RunnerOptions options) {
  // The figures, not the game's running commentary: warnings and errors only.
  stage::setLogSink([](stage::LogLevel level, const std::string& tag, const std::string& message) {
    if (level >= stage::LogLevel::Warn) std::fprintf(stderr, "[%s] %s\n", tag.c_str(), message.c_str());
  });
  // Overrides whatever the caller set, while shotsDir below is filled in just when empty.
  options.assetsDir = KESTRAWIN_ASSETS_DIR;
  if (options.shotsDir.empty()) options.shotsDir = "/tmp";
  // Collects the runner's normal output, which is then dropped; its errors go to stderr.
  std::ostringstream out;
  int code;
  if (isFile) {
    code = kestrawin::scenario::runScenarioFile(textOrFile, options, nativeStart, out, std::cerr);
  } else {
    kestrawin::scenario::ParseResult parsed = kestrawin::scenario::parseScenario(textOrFile, "rounds.scn");
    for (const auto& e : parsed.errors) std::cerr << e.text() << "\n";
    // Text that does not parse fails before the game is started.
    if (!parsed.ok()) return false;
    code = kestrawin::scenario::runScenario(parsed.scenario, options, nativeStart, out, std::cerr);
  }
  return code == kestrawin::scenario::kPassed;
}

}  // namespace gamebench
