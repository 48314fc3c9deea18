// web_main.cpp: the web host's entry, run once the page has loaded the package.
//        index.html?script=scenarios/NAME.scn runs that packed scenario (NAME of letters,
//        digits, '_' and '-'; any other path ends at once with exit 2) on the virtual clock (the
//        runner's lines go to the page's console; window.kestrawinResult says how it
//        ended); otherwise the game starts on the canvas (the page's play button has been
//        pressed) and the browser's animation frames drive it. The page passes the site's
//        settings as host options (--maker-page ADDRESS); the page setting "makerPage"
//        (the test build's query or window.kestrawinMakerPage) names it otherwise.
// Depends on: web_host.h, host_options.h, runner/scenario_file.h, runner/scenario_runner.h, the game (nativeStart).
#include <iostream>
#include <string>
#include <vector>

#include "host_options.h"
#include "native_start.h"
#include "runner/scenario_file.h"
#include "runner/scenario_runner.h"
#include "stage/file_utils.h"
#include "stage/log.h"
#include "web_host.h"

static stage::Application* makeApplication() { return nativeStart(); }

int main(int argc, char** argv) {
  // The package is packed into the page's file system and never changes there.
  stage::FileUtils::getInstance()->setRootUnchanging(true);
  kestrawin::ParsedOptions parsed = kestrawin::parseHostOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) STAGE_ERROR("the page's host options: %s (ignored)", parsed.error.c_str());
  std::string makerPage = parsed.error.empty() ? parsed.options.makerPage : "";
  if (makerPage.empty()) {
    std::string set = kestrawin::web::pageSetting("makerPage");
    if (kestrawin::isWebAddress(set)) makerPage = set;
    else if (!set.empty()) STAGE_ERROR("makerPage is no http(s) address, not used: %s", set.c_str());
  }
  std::string script = kestrawin::web::pageSetting("script");
  if (script.empty()) return kestrawin::web::startWebGame(makeApplication, makerPage);

  // Only the package's own scenarios: no device, no other file of the page's file system.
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
