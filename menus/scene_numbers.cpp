// scene_numbers.cpp: the scene-number table.
// Holds: one entry per mini-game, in the order of the working day; an entry stays null
//        until its mini-game is built, so that number does nothing.
// Depends on: the mini-game headers listed below (each provides a static createScene()).
#include "menus/scene_numbers.h"

#include <array>
#include <cstddef>

// A mini-game adds its header here and its factory in the table below.
#include "scenes/cleaning/game_play_scene_cleaning.h"
#include "scenes/close/game_play_scene_close.h"
#include "scenes/cooking/game_play_scene_cooking.h"
#include "scenes/dressup/game_play_scene_dress_up.h"
#include "scenes/eating/game_play_scene_eating.h"
#include "scenes/getup/game_play_scene_get_up.h"
#include "scenes/glasses/game_play_scene_glasses.h"
#include "scenes/hairstyle/game_play_scene_hair_style.h"
#include "scenes/spa/game_play_scene_spa.h"
#include "scenes/tickets/game_play_scene_tickets.h"

namespace {

constexpr std::array<SceneFactory, kLastSceneNumber> kSceneFactories = {
    &GamePlaySceneGetUp::createScene,  // 1
    &GamePlaySceneDressUp::createScene,  // 2
    &GamePlaySceneSpa::createScene,  // 3
    &GamePlaySceneHairStyle::createScene,  // 4
    &GamePlaySceneCleaning::createScene,  // 5
    &GamePlaySceneCooking::createScene,  // 6
    &GamePlaySceneTickets::createScene,  // 7
    &GamePlaySceneGlasses::createScene,  // 8
    &GamePlaySceneEating::createScene,  // 9
    &GamePlaySceneClose::createScene,  // 10
};

// Stand-ins put in front of the table (tests); null where the table answers.
std::array<SceneFactory, kLastSceneNumber> replacements{};

bool inTable(int sceneNumber) { return sceneNumber >= kFirstSceneNumber && sceneNumber <= kLastSceneNumber; }

}  // namespace

SceneFactory sceneFactoryForNumber(int sceneNumber) {
  if (!inTable(sceneNumber)) return nullptr;
  const std::size_t index = static_cast<size_t>(sceneNumber - kFirstSceneNumber);
  return replacements[index] ? replacements[index] : kSceneFactories[index];
}

SceneFactory replaceSceneFactory(int sceneNumber, SceneFactory factory) {
  if (!inTable(sceneNumber)) return nullptr;
  const std::size_t index = static_cast<size_t>(sceneNumber - kFirstSceneNumber);
  SceneFactory previous = replacements[index];
  replacements[index] = factory;
  return previous;
}

stage::Scene* createSceneNumber(int sceneNumber) {
  SceneFactory factory = sceneFactoryForNumber(sceneNumber);
  return factory ? factory() : nullptr;
}
