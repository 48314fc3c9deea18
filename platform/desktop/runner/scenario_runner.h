// scenario_runner.h: running a scenario against the game, headless, on the virtual clock.
// Holds: RunnerOptions, the exit codes, and runScenario / runScenarioFile — parse first
//        (every error reported, nothing run), then start the game on the offscreen
//        driver with a fresh or given writable folder, write the leading `set` lines,
//        launch, and execute the steps; the first failing step prints file, line, what
//        was expected and what was found.
// Depends on: scenario.h, stage core, stage_render, the bridge, services.
#pragma once
#include <functional>
#include <iosfwd>
#include <string>

#include "../ad_host.h"
#include "scenario.h"
#include "stage/application.h"

namespace kestrawin::scenario {

struct RunnerOptions {
  int width = 960, height = 640;  // frame-buffer pixels
  std::string assetsDir;          // package root; empty keeps the engine's default
  std::string dataDir;            // writable folder; empty: a fresh temporary one, removed after
  std::string shotsDir;           // screenshots; empty: defaultShotsDir()
  AdAnswers ads = AdAnswers::Silent;  // until an `ads` command says otherwise
  bool gate = false;                  // the parents' gate, until a `gate` command says otherwise
  bool guide = false;                 // the mini-games' guide, until a `guide` command says otherwise
  // Where `photos on` keeps the copies; empty: "photos" in the writable folder. Copies are
  // kept from the start when this is set (--photos), never in the user's own folders.
  std::string photosDir;
  // Benchmarks look in between: after each frame drawn, and after each step that passed
  // (with its index in the scenario's steps).
  std::function<void()> afterFrame;
  std::function<void(size_t stepIndex)> afterStep;
};

// Where screenshots go when no folder is given: shots/ in the build folder.
std::string defaultShotsDir();

// A run that SIGINT or SIGTERM stopped exits with 128 + the signal (130, 143).
enum ExitCode : int { kPassed = 0, kFailed = 1, kInvalid = 2 };

int runScenario(const Scenario& scenario, const RunnerOptions& options,
                const std::function<stage::Application*()>& makeApplication, std::ostream& out, std::ostream& err);
// Reads and parses FILE, then runs it; SIGINT and SIGTERM stop the run between frames
// (within half a second in any case) and its temporary folder is removed.
int runScenarioFile(const std::string& file, const RunnerOptions& options,
                    const std::function<stage::Application*()>& makeApplication, std::ostream& out, std::ostream& err);

}  // namespace kestrawin::scenario
