// game_runs.h: what the game benchmarks share — playing a scenario file or text against
//        the real game headless, with the runner's frame and step hooks, and the rounds of
//        play they repeat.
// Depends on: the scenario runner (runner/scenario_runner.h), the game (nativeStart).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "runner/scenario_runner.h"

namespace gamebench {

// The wake-up walkthrough and the whole day (every screen in the order of play), as the
// scenario tests play them.
std::string walkthroughFile();
std::string wholeDayFile();
std::string closingWalkthroughFile();  // mini-game 10, the photo, the snapshot screen's retry

// Scenario text: the game started to its main menu, then `rounds` rounds of main menu →
// level map → mini-game 1 → home (the map) → main menu. `roundEnds` receives the index
// of each round's last step.
std::string roundsScenario(int rounds, std::vector<size_t>* roundEnds);

// For each step of the scenario file, whether it is a screenshot (the runner's own work);
// empty when the file cannot be read.
std::vector<bool> screenshotSteps(const std::string& file);

// Runs scenario text (or, with `isFile`, the file it names) against the game; false (with
// the runner's message on stderr) when it did not pass.
bool play(const std::string& textOrFile, bool isFile, kestrawin::scenario::RunnerOptions options);

}  // namespace gamebench
