// web_main.cpp: the web host's entry, run once the page has loaded the start package.
//        The game starts on the canvas (the page's play button has been pressed) and the
//        browser's animation frames drive it. The page passes the site's settings as host
//        options (--maker-page ADDRESS); the site setting "makerPage" names it otherwise. In
//        the test build (KESTRAWIN_WEB_TEST), index.html?script=scenarios/NAME.scn runs that
//        packed scenario (NAME of letters, digits, '_' and '-'; any other path ends at once
//        with exit 2) on the virtual clock instead (the runner's lines go to the page's
//        console; window.kestrawinResult says how it ended).
// Depends on: web_host.h, host_options.h, the game (nativeStart); the test build
//        runner/scenario_file.h and runner/scenario_runner.h.
#include <iostream>
#include <string>
#include <vector>

#include "host_options.h"
#include "native_start.h"
#include "stage/file_utils.h"
#include "stage/log.h"
#include "web_host.h"
#ifdef KESTRAWIN_WEB_TEST
#include "runner/scenario_file.h"
#include "runner/scenario_runner.h"
#endif

static stage::Application* makeApplication() { return nativeStart(); }

#ifdef KESTRAWIN_WEB_TEST
// Only the package's own scenarios: no device, no other file of the page's file system.
static int runScenario(const std::string& script) {
  if (!kestrawin::scenario::isPackedScenarioPath(script)) {
    std::cerr << script << ": not a scenario of the package; ?script= takes scenarios/NAME.scn" << std::endl;
    kestrawin::web::reportResult(kestrawin::scenario::kInvalid);
    return kestrawin::scenario::kInvalid;
  }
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

int main(int argc, char** argv) {
  // The packages' files change only when the page's loader adds a package
  // (kestrawin_files_added): names are looked for in folder listings read once till then.
  stage::FileUtils::getInstance()->setRootUnchanging(true);
#ifdef KESTRAWIN_WEB_TEST
  std::string script = kestrawin::web::pageSetting("script");
  if (!script.empty()) return runScenario(script);
#endif
  kestrawin::ParsedOptions parsed = kestrawin::parseHostOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) STAGE_ERROR("the page's host options: %s (ignored)", parsed.error.c_str());
  std::string makerPage = parsed.error.empty() ? parsed.options.makerPage : "";
  if (makerPage.empty()) {
    std::string set = kestrawin::web::pageSetting("makerPage");
    if (kestrawin::isWebAddress(set)) makerPage = set;
    else if (!set.empty()) STAGE_ERROR("makerPage is no http(s) address, not used: %s", set.c_str());
  }
  return kestrawin::web::startWebGame(makeApplication, makerPage);
}
