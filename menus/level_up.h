// level_up.h: the level-complete popup that every mini-game shows after its last step.
// Holds: LevelUp — an overlay layer (Animations first, Music second) built on the
//        960 × 640 root of "levelUpMenu.csb": the congratulation sequence (showLevel),
//        the photo form after the last mini-game (returncapture), the home / replay / next
//        buttons, and runSceneNumber, the hand-over to a mini-game by number.
// Usage from a mini-game: createLevelUp(nullptr, this, n), addChild(popup, 20),
//        popup->showLevel(); mini-game 10 calls returncapture() before adding it.
// Depends on: framework/animations.h, framework/music.h,
//        stage/timeline.h, stage/particles.h. The timeline is retained: stopping the
//        root's actions must not leave a dangling pointer.
#pragma once
#include "framework/animations.h"
#include "framework/music.h"
#include "stage/particles.h"
#include "stage/timeline.h"

namespace stage {
class Event;
class EventListenerTouchOneByOne;
class Layer;
class Menu;
class Node;
class Sprite;
class Touch;
}  // namespace stage

class LevelUp : public Animations, public Music {
 public:
  // Both return the popup autoreleased, or null when it cannot be built.
  // `menu` may be null (every mini-game passes null); `layer` is the mini-game layer.
  static LevelUp* createLevelUp(stage::Menu* menu, stage::Layer* layer, int sceneNumber);
  static LevelUp* create(stage::Menu* menu, stage::Layer* layer, int sceneNumber);
  ~LevelUp() override;

  // The congratulation sequence; the buttons react 1.48 s later.
  void showLevel();
  // Switches to the last-mini-game form (no next, photo text, capture shown) and
  // returns the capture button, whose touches the mini-game handles itself.
  stage::Node* returncapture();
  // Builds mini-game n and fades to it; any number without a built scene does nothing.
  void runSceneNumber(int sceneNumber);

  // Never claims the touch: it also reaches the mini-game's listeners below.
  bool onTouchBegan(stage::Touch* touch, stage::Event* event);

  // For the mini-games and tests.
  bool isReady() const { return ready_; }
  int getSceneNumber() const { return sceneNumber_; }
  stage::Node* getRoot() const { return root_; }
  stage::Timeline* getTimeline() const { return timeline_.get(); }
  stage::Node* getHomeButton() const { return homeButton_; }
  stage::Node* getReplayButton() const { return replayButton_; }
  stage::Node* getNextButton() const { return nextButton_; }
  stage::Node* getCaptureButton() const { return captureButton_; }
  stage::Sprite* getPopupText() const { return popupText_; }

  // Seconds from showLevel to readiness: 0.33 + 0.15 + 1.0.
  static constexpr float kReadyDelay = 1.48f;

 protected:
  LevelUp() = default;
  using Animations::init;  // the layer's own init() stays visible beside this one
  bool init(stage::Menu* menu, stage::Layer* layer, int sceneNumber);

 private:
  void onHome();
  void onReplay();
  void onNext();
  int storedHandPointer() const;
  void restartBackgroundMusic();

  stage::EventListenerTouchOneByOne* touchListener_ = nullptr;
  stage::Layer* hostLayer_ = nullptr;
  stage::Node* replayButton_ = nullptr;
  stage::Node* homeButton_ = nullptr;
  stage::Node* nextButton_ = nullptr;
  stage::Node* captureButton_ = nullptr;
  stage::Sprite* popupText_ = nullptr;
  int sceneNumber_ = 0;
  stage::Node* root_ = nullptr;
  stage::RefPtr<stage::Timeline> timeline_;
  stage::ParticleSystem* heartBurst1_ = nullptr;
  stage::ParticleSystem* heartBurst2_ = nullptr;
  stage::ParticleSystem* starBurst_ = nullptr;
  bool ready_ = false;
};
