// game_host_test.cpp: the host's life-cycle around the stored settings — going to the
// background writes them through to the database file itself, as the system may end the
// game there without another word; where the addresses the game opens go, playing (to the
// browser, store addresses to the maker's page) and in a scenario (only recorded).
// Depends on: game_host.h, demo_app.h, stage/headless.h, stage/user_default.h.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo_app.h"
#include "game_host.h"
#include "stage/audio.h"
#include "stage/headless.h"
#include "stage/host.h"
#include "stage/user_default.h"

namespace fs = std::filesystem;

TEST(GameHost, GoingToTheBackgroundWritesTheSettingsThrough) {
  fs::path dir = fs::temp_directory_path() / ("kestrawin-host-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string path = (dir / "UserDefault.sqlite").string();
  stage::UserDefault::openAt(path);
  stage::AudioEngine::forceSilentOutput(true);
  stage::Headless driver;
  kestrawin::GameHostConfig config;
  config.headless = true;
  config.assetsDir = KESTRAWIN_ASSETS_DIR;
  config.makeApplication = kestrawin::makeDemoApplication;
  std::string error;
  auto host = kestrawin::GameHost::start(config, &error);
  ASSERT_TRUE(host) << error;
  host->frameWith([&] { driver.step(); });

  stage::UserDefault::getInstance()->setIntegerForKey("HandPointerPosition", 6);
  host->enterBackground();
  fs::copy_file(path, dir / "copy.sqlite");  // the database file alone, without its log
  host->enterForeground();
  host.reset();
  stage::UserDefault::destroyInstance();
  stage::AudioEngine::destroyInstance();

  EXPECT_EQ(stage::UserDefault::openAt((dir / "copy.sqlite").string())->getIntegerForKey("HandPointerPosition", 0), 6);
  stage::UserDefault::destroyInstance();
  fs::remove_all(dir);
}

TEST(GameHost, AStoreAddressLeadsToTheMakersPageAWebAddressToItself) {
  struct Case {
    const char *address, *makerPage, *opened;
  };
  const Case cases[] = {
      {"https://promo.example/privacy/", "", "https://promo.example/privacy/"},
      {"HTTP://promo.example/", "", "HTTP://promo.example/"},
      {"market://search?q=pub:Quillfen", "https://maker.example/", "https://maker.example/"},
      {"market://details?id=a.b", "https://maker.example/", "https://maker.example/"},
      {"market://search?q=pub:Quillfen", "", ""},
      {"market://details?id=a.b", "ftp://maker.example/", ""},
      {"file:///etc/passwd", "https://maker.example/", ""},
      {"javascript:alert(1)", "https://maker.example/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.address) + " with " + c.makerPage);
    EXPECT_EQ(kestrawin::webAddressFor(c.address, c.makerPage), c.opened);
  }
}

// Playing, the host opens what an address leads to and shows store buttons only where a
// page is known; in a scenario (no opener) the addresses are only recorded.
TEST(GameHost, PlayingAddressesGoToTheBrowserInAScenarioTheyAreOnlyRecorded) {
  stage::AudioEngine::forceSilentOutput(true);
  stage::Headless driver;
  struct Case {
    bool playing;
    const char* makerPage;
    bool storePagesOpen;
    std::vector<std::string> browser;
  };
  const Case cases[] = {
      {true, "https://maker.example/", true, {"https://maker.example/", "https://x.example/"}},
      {true, "", false, {"https://x.example/"}},
      {false, "https://maker.example/", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.playing ? "playing" : "scenario") + " " + c.makerPage);
    std::vector<std::string> browser;
    kestrawin::GameHostConfig config;
    config.headless = true;
    config.assetsDir = KESTRAWIN_ASSETS_DIR;
    config.makeApplication = kestrawin::makeDemoApplication;
    config.makerPage = c.makerPage;
    if (c.playing) config.openWebPage = [&browser](const std::string& address) { browser.push_back(address); };
    std::string error;
    auto host = kestrawin::GameHost::start(config, &error);
    ASSERT_TRUE(host) << error;
    EXPECT_EQ(stage::host::storePagesOpen(), c.storePagesOpen);
    stage::host::clearOpenedURLs();
    stage::host::openURL("market://search?q=pub:Quillfen");
    stage::host::openURL("https://x.example/");
    EXPECT_EQ(browser, c.browser);
    EXPECT_EQ(stage::host::openedURLs().size(), 2u);  // every address is recorded
    host.reset();
    EXPECT_TRUE(stage::host::storePagesOpen());  // the next host starts from the default
  }
  stage::host::clearOpenedURLs();
  stage::UserDefault::destroyInstance();
  stage::AudioEngine::destroyInstance();
}
