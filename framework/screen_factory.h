// screen_factory.h: the two factories every screen class has, in one line each.
// Holds: adoptScreen (init result → autoreleased layer or null), wrapInScene (a scene
//        holding the layer as its only child, null when the layer failed), and the macros
//        a screen class puts in its public section:
//          KESTRAWIN_SCREEN_FACTORIES(T)          create() → init(); createScene() plain scene
//          KESTRAWIN_SCREEN_FACTORIES_PHYSICS(T)  create() → init(); createScene() scene with
//                                                 a physics world (the layer builds its own edge)
//          KESTRAWIN_PHYSICS_WORLD_FACTORIES(T)   create(world) → init(world); createScene() with
//                                                 a physics world handed to the layer
// The layer is built with `new T()`: value-initialisation, so every field without an
// initialiser of its own starts zero, null or false — as long as T declares no default
// constructor with a body of its own (none, or `T() = default;` in the class).
// Depends on: stage/scene.h.
#pragma once
#include <new>

#include "stage/scene.h"

namespace screenfactory {

// Hands a freshly built layer to the deferred-release pool when its initialisation
// succeeded; destroys it and returns null otherwise.
template <class T>
T* adoptScreen(T* layer, bool initialised) {
  if (!layer) return nullptr;
  if (!initialised) {
    layer->release();
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// Adds the layer as the scene's only child; null (the scene is dropped with the
// pool) when the layer could not be built.
inline stage::Scene* wrapInScene(stage::Scene* scene, stage::Layer* layer) {
  if (!scene || !layer) return nullptr;
  scene->addChild(layer);
  return scene;
}

}  // namespace screenfactory

#define KESTRAWIN_SCREEN_LAYER_FACTORY(T)                          \
  static T* create() {                                             \
    T* layer = new (std::nothrow) T();                             \
    return ::screenfactory::adoptScreen(layer, layer && layer->init()); \
  }

#define KESTRAWIN_SCREEN_FACTORIES(T)                                                \
  KESTRAWIN_SCREEN_LAYER_FACTORY(T)                                                  \
  static ::stage::Scene* createScene() {                                             \
    return ::screenfactory::wrapInScene(::stage::Scene::create(), T::create());      \
  }

#define KESTRAWIN_SCREEN_FACTORIES_PHYSICS(T)                                        \
  KESTRAWIN_SCREEN_LAYER_FACTORY(T)                                                  \
  static ::stage::Scene* createScene() {                                             \
    return ::screenfactory::wrapInScene(::stage::Scene::createWithPhysics(), T::create()); \
  }

#define KESTRAWIN_PHYSICS_WORLD_FACTORIES(T)                                         \
  static T* create(::stage::PhysicsWorld* world) {                                   \
    T* layer = new (std::nothrow) T();                                               \
    return ::screenfactory::adoptScreen(layer, layer && layer->init(world));         \
  }                                                                                  \
  static ::stage::Scene* createScene() {                                             \
    ::stage::Scene* scene = ::stage::Scene::createWithPhysics();                     \
    return ::screenfactory::wrapInScene(scene, scene ? T::create(scene->getPhysicsWorld()) : nullptr); \
  }
