// screen_listeners_test.cpp: the input a full screen registers for itself — the main menu,
// the level map and the mini-games switch the accelerometer on when they are built.
// Depends on: game_fixture.h, framework/screen_listeners.h (through the screens), menus,
//        scenes/getup, stage/device.h.
#include <ostream>

#include "game_fixture.h"
#include "menus/level_selection.h"
#include "menus/main_menu.h"
#include "scenes/getup/game_play_scene_get_up.h"
#include "stage/device.h"
#include "stage/scene.h"

namespace {

struct AccelerometerCase {
  const char* name;
  stage::Scene* (*createScene)();
};

void PrintTo(const AccelerometerCase& c, std::ostream* os) { *os << c.name; }

class ScreenListenersTest : public GameWorld, public ::testing::WithParamInterface<AccelerometerCase> {};

TEST_P(ScreenListenersTest, BuildingTheScreenSwitchesTheAccelerometerOn) {
  stage::Device::setAccelerometerEnabled(false);
  ASSERT_NE(GetParam().createScene(), nullptr);
  EXPECT_TRUE(stage::Device::isAccelerometerEnabled());
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenListenersTest,
                         ::testing::Values(AccelerometerCase{"MainMenu", &MainMenu::createScene},
                                           AccelerometerCase{"LevelMap", &GamePlaySceneSelection::createScene},
                                           AccelerometerCase{"MiniGame", &GamePlaySceneGetUp::createScene}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
