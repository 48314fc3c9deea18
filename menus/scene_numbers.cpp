// scene_numbers.cpp: the scene-number table.
// Holds: one entry per mini-game, in the order of the working day; an entry stays null
//        until its mini-game is built, so that number does nothing.
// Depends on: the mini-game headers listed below (each provides a static createScene()).
#include "menus/scene_numbers.h"

#include <array>

// A mini-game adds its header here and its factory in the table below.

namespace {

constexpr std::array<SceneFactory, kLastSceneNumber> kSceneFactories = {
    nullptr,  // 1  GamePlaySceneGetUp
    nullptr,  // 2  GamePlaySceneDressUp
    nullptr,  // 3  GamePlaySceneSpa
    nullptr,  // 4  GamePlaySceneHairStyle
    nullptr,  // 5  GamePlaySceneCleaning
    nullptr,  // 6  GamePlaySceneCooking
    nullptr,  // 7  GamePlaySceneTickets
    nullptr,  // 8  GamePlaySceneGlasses
    nullptr,  // 9  GamePlaySceneEating
    nullptr,  // 10 GamePlaySceneClose
};

}  // namespace

SceneFactory sceneFactoryForNumber(int sceneNumber) {
  if (sceneNumber < kFirstSceneNumber || sceneNumber > kLastSceneNumber) return nullptr;
  return kSceneFactories[sceneNumber - kFirstSceneNumber];
}

stage::Scene* createSceneNumber(int sceneNumber) {
  SceneFactory factory = sceneFactoryForNumber(sceneNumber);
  return factory ? factory() : nullptr;
}
