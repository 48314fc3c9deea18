// game_host_test.cpp: the host's life-cycle around the stored settings — going to the
// background writes them through to the database file itself, as the system may end the
// game there without another word.
// Depends on: game_host.h, demo_app.h, stage/headless.h, stage/user_default.h.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "demo_app.h"
#include "game_host.h"
#include "stage/audio.h"
#include "stage/headless.h"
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
