// main.cpp: the desktop host's entry — play the game (window or headless) or run a
//        scenario with --script.
// Depends on: host_options.h, desktop_loop.h, runner/scenario_runner.h, and the game
//        (nativeStart, app/native_start.h) or, while the game library is not built, the
//        demo application (demo_app.h).
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "desktop_loop.h"
#include "host_options.h"
#include "runner/scenario_runner.h"

#ifdef KESTRAWIN_WITH_GAME
#include "native_start.h"
// Turns the command line into either a desktop run or a scenario run, and hands the chosen one the
// makeApplication function instead of a ready application. Options are parsed first, then the
// assets folder is resolved, then the data folder is checked. A failure in one of these prints to
// stderr and exits with 2 before either run starts.
static stage::Application* makeApplication() { return nativeStart(); }
#else
#include "demo_app.h"
static stage::Application* makeApplication() { return kestrawin::makeDemoApplication(); }
#endif

int main(int argc, char** argv) {
  kestrawin::ParsedOptions parsed = kestrawin::parseHostOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "kestrawin: %s\n%s", parsed.error.c_str(), kestrawin::hostUsage());
    return 2;
  }
  kestrawin::HostOptions options = parsed.options;
  if (options.help) {
    std::printf("%s", kestrawin::hostHelp().c_str());
    return 0;
  }
  // Comes after the --help check, so help prints even where no asset package can be found.
  kestrawin::AssetsFound assets = kestrawin::findAssetsDir(options.assetsDir, argc > 0 ? argv[0] : "");
  if (assets.dir.empty()) {
    std::fprintf(stderr, "kestrawin: %s\n", assets.error.c_str());
    return 2;
  }
  // From here on assetsDir holds the folder that was found, so both kinds of run get a resolved
  // one even when --assets was not given.
  options.assetsDir = assets.dir;
  if (std::string error = kestrawin::dataDirError(options.dataDir); !error.empty()) {
    std::fprintf(stderr, "kestrawin: %s\n", error.c_str());
    return 2;
  }

  if (!options.script.empty()) {
    kestrawin::scenario::RunnerOptions runner;
    runner.width = options.width;
    runner.height = options.height;
    runner.assetsDir = options.assetsDir;
    runner.dataDir = options.dataDir;
    runner.shotsDir = options.shotsDir;
    // Options left unset take a scenario's defaults here, while an explicit one wins: --gate on
    // gives true, no --gate gives false.
    runner.ads = options.ads.value_or(kestrawin::AdAnswers::Silent);
    runner.gate = options.gate.value_or(false);
    runner.guide = options.guide.value_or(false);
    runner.photosDir = options.photosDir.value_or("");
    stage::setLogLevel(options.log.value_or(stage::LogLevel::Debug));
    return kestrawin::scenario::runScenarioFile(options.script, runner, makeApplication, std::cout, std::cerr);
  }
  return kestrawin::runDesktop(options, makeApplication);
}
