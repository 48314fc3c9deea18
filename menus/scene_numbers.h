// scene_numbers.h: the mini-games by scene number (1 getting up … 10 closing time).
// Holds: SceneFactory (a scene factory without arguments, as every screen class has),
//        sceneFactoryForNumber(n) — the table entry for n, null for a number outside 1..10
//        or a mini-game not built yet — and createSceneNumber(n), which builds that scene
//        (null when there is none). Hand-overs by number (the level map, the popup's next
//        and replay, a mini-game's next button) go through here. replaceSceneFactory lets
//        a test put a stand-in scene behind a number and take it out again.
// Depends on: the core's Scene (forward-declared). The table itself is in scene_numbers.cpp:
//        a mini-game joins it with one include and one entry.
#pragma once

namespace stage { class Scene; }

using SceneFactory = stage::Scene* (*)();

constexpr int kFirstSceneNumber = 1;
constexpr int kLastSceneNumber = 10;

SceneFactory sceneFactoryForNumber(int sceneNumber);
stage::Scene* createSceneNumber(int sceneNumber);

// Puts `factory` in front of the table entry for sceneNumber (1..10) and returns what was
// there before; null gives the table entry back. Numbers outside 1..10 are ignored.
SceneFactory replaceSceneFactory(int sceneNumber, SceneFactory factory);
