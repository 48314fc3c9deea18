// parent_overlay.h: the base of the overlays meant for a parent (the parents' gate, the
//        privacy policy panel).
// Holds: ParentOverlay — a layer built from one scene file and put on the running scene
//        above everything else (local z kLocalZ, every sprite drawn at global z kGlobalZ);
//        while it is up it takes every touch (a touch listener at a fixed priority before
//        the scene graph, claiming and swallowing each touch) and the back key (Escape or
//        Backspace released, stopped from reaching the exit dialogs), so nothing under it
//        answers. Subclasses get the touch's began, moved and ended in the layer's space
//        and the back key; `dismiss` takes the overlay away.
// Depends on: stage core (director, events, scene, sprite), stage/scene_file.h,
//        stage/audio.h (the click), framework/game_log.h.
#pragma once
#include <new>
#include <string>

#include "framework/game_log.h"

#include "stage/event.h"
#include "stage/scene.h"

class ParentOverlay : public stage::Layer {
 public:
  ~ParentOverlay() override;
  void onExit() override;

  static constexpr int kLocalZ = 1000;
  static constexpr float kGlobalZ = 60;
  // Before the scene graph, so before every screen, popup, menu and exit dialog.
  static constexpr int kTouchPriority = -50;
  static constexpr int kKeyPriority = -50;
  static constexpr const char* kClickSound = "sounds/selection.mp3";

  bool isDismissed() const { return dismissed_; }
  stage::Node* getRoot() const { return root_; }

 protected:
  ParentOverlay() = default;
  // One overlay of kind T at a time: `upNow` names the one that is up. A new T built and
  // put on the running scene from T::kSceneFile, or null (logged: `whenUp` when one is up).
  template <class T>
  static T* open(T*& upNow, const char* whenUp) {
    if (upNow) {
      gameLog("%s", whenUp);
      return nullptr;
    }
    T* overlay = new (std::nothrow) T();
    if (!overlay) return nullptr;
    overlay->autorelease();
    if (!overlay->init() || !overlay->build(T::kSceneFile)) return nullptr;
    return upNow = overlay;
  }
  // Loads `sceneFile`, attaches the layer to the running scene and starts listening;
  // false (logged) when there is no running scene or the file cannot be built.
  bool build(const char* sceneFile);
  // The node at `path` under the root ("board/hold"), or null (logged).
  stage::Node* part(const std::string& path) const;
  // Whether the layer-space point lies in the node's box.
  static bool hits(const stage::Node* node, const stage::Vec2& point);
  static void click();
  // Takes the overlay off the scene and stops listening; safe to call twice.
  void dismiss();

  virtual void touchBegan(const stage::Vec2& point) = 0;
  virtual void touchMoved(const stage::Vec2&, const stage::Vec2&) {}
  virtual void touchEnded() {}
  virtual void backKey() = 0;

 private:
  void listen();
  void stopListening();

  stage::Node* root_ = nullptr;
  stage::RefPtr<stage::EventListenerTouchOneByOne> touchListener_;
  stage::RefPtr<stage::EventListenerKeyboard> keyListener_;
  bool dismissed_ = false;
};
