// stand_in_games.h: stand-in mini-games for the menus' tests.
// Holds: StandInGame (an empty full screen whose class name tells the running screen
//        apart), lastStandInNumber (which number's stand-in was built last) and
//        StandInGames, which puts a stand-in behind every scene number for one test and
//        gives the table back afterwards.
// Depends on: ads/load_ad.h, menus/scene_numbers.h.
#pragma once
#include <array>

#include "ads/load_ad.h"
#include "menus/scene_numbers.h"

class StandInGame : public loadAd {
 public:
  KESTRAWIN_SCREEN_FACTORIES(StandInGame)
};

inline int lastStandInNumber = 0;

template <int N>
stage::Scene* buildStandIn() {
  lastStandInNumber = N;
  return StandInGame::createScene();
}

class StandInGames {
 public:
  StandInGames() {
    lastStandInNumber = 0;
    previous_ = {replaceSceneFactory(1, buildStandIn<1>), replaceSceneFactory(2, buildStandIn<2>),
                 replaceSceneFactory(3, buildStandIn<3>), replaceSceneFactory(4, buildStandIn<4>),
                 replaceSceneFactory(5, buildStandIn<5>), replaceSceneFactory(6, buildStandIn<6>),
                 replaceSceneFactory(7, buildStandIn<7>), replaceSceneFactory(8, buildStandIn<8>),
                 replaceSceneFactory(9, buildStandIn<9>), replaceSceneFactory(10, buildStandIn<10>)};
  }
  ~StandInGames() {
    for (int n = 1; n <= 10; ++n) replaceSceneFactory(n, previous_[n - 1]);
  }
  StandInGames(const StandInGames&) = delete;
  StandInGames& operator=(const StandInGames&) = delete;

 private:
  std::array<SceneFactory, 10> previous_{};
};
