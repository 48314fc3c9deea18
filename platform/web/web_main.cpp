// web_main.cpp: the web host's entry, run once the page has loaded the start package.
//        The game starts on the canvas (the page's play button has been pressed) and the
//        browser's animation frames drive it. In the test build (KESTRAWIN_WEB_TEST),
//        index.html?script=scenarios/NAME.scn runs that scenario on the virtual clock
//        instead (the runner's lines go to the page's console; window.kestrawinResult
//        says how it ended). Options the page passes (--maker-page) are the host's to read.
// Depends on: web_host.h, the game (nativeStart); the test build runner/scenario_runner.h.
#include <iostream>

#include "native_start.h"
#include "stage/log.h"
#include "web_host.h"
#ifdef KESTRAWIN_WEB_TEST
#include "runner/scenario_runner.h"
#endif

static stage::Application* makeApplication() { return nativeStart(); }

int main() {
#ifdef KESTRAWIN_WEB_TEST
  std::string script = kestrawin::web::pageSetting("script");
  if (!script.empty()) {
    kestrawin::scenario::RunnerOptions runner;
    runner.assetsDir = "/assets";
    runner.shotsDir = "/shots";
    stage::setLogLevel(stage::LogLevel::Debug);
    int result = kestrawin::scenario::runScenarioFile(script, runner, makeApplication, std::cout, std::cerr);
    std::cout.flush();
    std::cerr.flush();
    kestrawin::web::reportResult(result);
    return result;
  }
#endif
  return kestrawin::web::startWebGame(makeApplication);
}
