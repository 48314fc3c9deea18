// mini_game_frame.h: the frame every mini-game stands in, written once.
// Holds: MiniGameFrame (a loadAd) — the three frame variants of the per-scene table
//        (scene-file, code-built, dress-up): set-up, entry sequence, intro delay, the
//        touch-begin head (home, next, sparkle, camera), the sparkle while a finger moves,
//        the photo capture with both forms of onScreenShot (and the dress-up onScreenShot2),
//        the finale into the level-complete popup, and small helpers for the steps
//        (node look-ups that never return null, hit tests, completion, chain links).
// A scene derives from it, names its scene number and fills the content hooks:
//   resetSteps (flags cleared at set-up), setUpScene (look-ups after the scene file is
//   loaded), onIntroBegin / onIntro (the intro call-backs), onStepsTouchBegan / Moved /
//   Ended (its steps, after the frame's own handling), setPhotoUiVisible (dress-up).
// Depends on: ads/load_ad.h, menus/level_up.h, menus/exit_menu.h, menus/level_selection.h,
//        menus/scene_numbers.h, scenes/frame/mini_game_table.h, scenes/frame/step_chain.h,
//        stage core, stage_assets (scene files, timelines, particles; the members are held
//        by RefPtr, so their headers are included), stage_render (capture).
#pragma once
#include <functional>
#include <initializer_list>
#include <string>

#include "ads/load_ad.h"
#include "framework/screen_factory.h"
#include "scenes/frame/mini_game_table.h"
#include "scenes/frame/step_chain.h"
#include "scenes/frame/step_guide.h"
#include "stage/particles.h"
#include "stage/ref.h"
#include "stage/sprite.h"
#include "stage/timeline.h"

namespace stage {
struct Acceleration;
class Event;
class EventListenerTouchOneByOne;
class PhysicsContact;
class PhysicsWorld;
class Touch;
}  // namespace stage
class LevelUp;
class exitMenu;

// A touch as the steps see it: `point` in the layer's space, `screen` in design space as
// the engine delivered it (the dress-up category buttons use that one). A step that wants
// no moved / ended events for this touch clears `claim` (the dress-up frame only).
struct StepTouch {
  stage::Vec2 point;
  stage::Vec2 screen;
  bool claim = true;
};

class MiniGameFrame : public loadAd {
 public:
  ~MiniGameFrame() override;

  // --- engine hooks, in the order the engine calls them ---------------------------------
  // The set-up hook: scene-file and code-built frames get the scene's physics world.
  bool init(stage::PhysicsWorld* world);
  // The set-up hook without a physics world (the dress-up frame's).
  bool init() override;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  bool onTouchBegan(stage::Touch* touch, stage::Event* event);
  void onTouchMoved(stage::Touch* touch, stage::Event* event);
  void onTouchEnded(stage::Touch* touch, stage::Event* event);
  void onTouchCancelled(stage::Touch* touch, stage::Event* event);
  void onAcceleration(stage::Acceleration*, stage::Event*) {}
  // Contact handlers of the edge body: nothing ever collides with it.
  bool onContactBegin(stage::PhysicsContact&) { return false; }
  bool onContactPreSolve(stage::PhysicsContact&) { return false; }
  void onContactPostSolve(stage::PhysicsContact&) {}

  // Remembers the world and puts the screen-edge body on a node at the visible centre.
  void setPhyWorld(stage::PhysicsWorld* world);
  // Completion of the camera's capture: the in-scene form (the photo flies off the bottom
  // edge) or the hand-over form (on to the snapshot screen), by the scene's photo form.
  void onScreenShot(bool succeeded, const std::string& path);
  // Completion of the dress-up frame's capture.
  void onScreenShot2(bool succeeded, const std::string& path);
  // The end of the last step's chain: the level-complete popup takes over.
  void finale();

  // --- state, for the steps and for tests ------------------------------------------------
  // The scene's row of the per-scene table (a test scene may bring its own).
  virtual const MiniGameRow& row() const { return miniGameRow(sceneNumber()); }
  stage::PhysicsWorld* getPhysicsWorld() const { return world_; }
  stage::Node* getEdgeNode() const { return edgeNode_; }
  stage::Node* getSceneRoot() const { return root_.get(); }
  stage::Timeline* getSceneTimeline() const { return rootTimeline_.get(); }
  stage::Node* getHomeButton() const { return home_.get(); }
  stage::Node* getNextButton() const { return next_.get(); }
  stage::Node* getCamera() const { return camera_; }
  stage::Sprite* getPhotoFrame() const { return photoFrame_.get(); }
  stage::Node* getHandPointer() const { return hand_.get(); }
  stage::Sprite* getArrow() const { return arrow_.get(); }
  stage::Node* getIndication() const { return indication_.get(); }
  stage::Timeline* getIndicationTimeline() const { return indicationTimeline_.get(); }
  stage::ParticleSystem* getStarBurst() const { return starBurst_.get(); }
  stage::ParticleSystem* getTouchSparkle() const { return sparkle_.get(); }
  stage::ParticleSystem* getMoveParticle() const { return moveParticle_.get(); }
  stage::ParticleSystem* getPieceBurst() const { return pieceBurst_.get(); }
  stage::Sprite* getBlackCover() const { return blackCover_.get(); }
  exitMenu* getExitMenu() const { return exitMenu_; }
  LevelUp* getLevelUp() const { return popup_; }
  bool isFinished() const { return popup_ != nullptr; }
  // The guide's hand ("guideHand"), null while the host has the guide off.
  stage::Sprite* getGuideHand() const { return guideHand_.get(); }
  // The row of guideSteps(sceneNumber()) whose step waits for the child, or -1.
  virtual int openStep() const { return -1; }
  // The step the guide may hint at now: open, touch allowed, no overlay, dialog or popup
  // above the game; -1 otherwise.
  int hintableStep() const;

  // --- the frame's constants ---------------------------------------------------------------
  static constexpr const char* kPhotoFile = "GalleryImageName.png";
  static constexpr const char* kSelectionSound = "sounds/selection.mp3";
  static constexpr const char* kCompletionSound = "sounds/completion.mp3";
  static constexpr const char* kCameraSound = "sounds/camera.mp3";
  static constexpr const char* kFinaleSound = "sounds/star-particles-2.mp3";
  static constexpr const char* kIndicationFile = "indication.csb";
  static constexpr int kRootZ = 0, kButtonZ = 1, kCameraZ = 4, kStarBurstZ = 5, kParticleZ = 6,
                       kHandZ = 7, kCoverZ = 20, kPopupZ = 20, kExitMenuZ = 30;
  static constexpr float kExitMenuGlobalZ = 10;
  // The guide: the first hint after this many seconds without a touch while a step
  // waits, then one every kHintEvery; the prompt is spoken from the second hint on, at
  // most once in kPromptEvery. A hint glides to the step's node, taps twice there (a drag
  // slides on to its place) and fades. A touch starts the pause, and the count of hints, again.
  static constexpr float kFirstHintAfter = 5, kHintEvery = 8, kPromptEvery = 16;
  static constexpr float kHintGlide = 0.6f, kHintPress = 0.15f, kHintSlide = 1.0f, kHintFade = 0.4f;
  static constexpr stage::Vec2 kHintFrom{90, -90};  // where a hint's glide starts, from its node
  static constexpr int kGuideZ = 8;
  static constexpr int kExpressionCount = 9;  // "sounds/expressions/0.mp3" … "8.mp3"
  // A rub (a tool moved over what it wears away) lowers the worn node's opacity by one per
  // overlapping move; the first move that finds it below this completes the rub.
  static constexpr int kRubDoneBelow = 21;
  // The overlapping move that completes a rub from `opacity` (236 from 255).
  static constexpr int rubMovesToDone(int opacity) {
    return opacity < kRubDoneBelow ? 1 : opacity - kRubDoneBelow + 2;
  }
  // One overlapping move of a rub: true when it completes (the opacity is below
  // kRubDoneBelow, left as it is), otherwise `worn` loses one level of opacity.
  static bool rubOnce(stage::Node* worn);

 protected:
  // --- content hooks of the scene ----------------------------------------------------------
  virtual int sceneNumber() const = 0;
  // Clears the scene's step flags and counters (set-up step 3).
  virtual void resetSteps() {}
  // After the scene file and its timeline are loaded: look up the scene's nodes and
  // give them their set-up state.
  virtual void setUpScene() {}
  // At once when the entering transition has finished (after the frame's own start).
  virtual void onIntroBegin() {}
  // After the intro delay; in the scene-file frame right after the start voice.
  virtual void onIntro() {}
  // The scene's steps, after the frame's head has run.
  virtual void onStepsTouchBegan(StepTouch& /*touch*/) {}
  virtual void onStepsTouchMoved(const stage::Vec2& /*point*/) {}
  virtual void onStepsTouchEnded(const stage::Vec2& /*point*/) {}
  // Dress-up: the scene's own nodes hidden while the photo is taken, shown again after.
  virtual void setPhotoUiVisible(bool /*visible*/) {}

  // --- helpers for the steps ---------------------------------------------------------------
  // A node of the scene root by a path of child names ("girl/centreBone/dirt"). A missing
  // node is logged once and replaced by an empty, hidden stand-in, so steps never touch null.
  stage::Node* sceneNode(const std::string& path);
  stage::ParticleSystem* sceneParticles(const std::string& path);
  // A sprite of the scene root (for nodes whose image a step changes); the stand-in for a
  // missing or non-sprite node is an empty, hidden sprite.
  stage::Sprite* sceneSprite(const std::string& path);
  // Loads the timeline of `file` and runs it on `node`; kept alive by the frame.
  stage::Timeline* runTimelineOn(stage::Node* node, const std::string& file);
  // Whether `point` lies in the node's box (in the node's parent's space).
  static bool hits(const stage::Node* node, const stage::Vec2& point);
  // Whether the two nodes' boxes intersect.
  static bool overlaps(const stage::Node* a, const stage::Node* b);
  // A tap step's test: `point` in `node` while `flag` is set plays the click sound and
  // clears the flag, so the step runs once.
  bool tapped(bool& flag, const stage::Node* node, const stage::Vec2& point);

  void restartStarBurst();
  // Shows the hand pointer at `at` in the layer's space (it keeps bobbing there), or hides it.
  void pointHandAt(stage::Vec2 at);
  void hideHand();
  // "sounds/completion.mp3" once and the star burst restarted.
  void completion();
  // "sounds/expressions/" + (lrand48() % 9) + ".mp3" once.
  void playExpression();

  // The index of the first set flag, or -1: a scene's openStep over its flags in table order.
  static int firstOpen(std::initializer_list<bool> flags);

  // Links for step chains.
  StepChain::Call sound(const char* path);
  StepChain::Call loopSound(const char* path);
  StepChain::Call stopEffects();
  StepChain::Call burst();
  StepChain::Call completed();
  StepChain::Call expression();
  StepChain::Call play(stage::Timeline* timeline, const char* animation);
  StepChain::Call loop(stage::Timeline* timeline, const char* animation);
  StepChain::Call pauseAt(stage::Timeline* timeline, int frame);
  StepChain::Call open(bool& flag);
  StepChain::Call pointHand(stage::Vec2 at);
  StepChain::Call restart(stage::ParticleSystem* particles);

 private:
  bool setUp(stage::PhysicsWorld* world);
  bool setUpSceneFileFrame(stage::PhysicsWorld* world);
  bool setUpCodeBuiltFrame(stage::PhysicsWorld* world);
  bool setUpDressUpFrame();
  void registerListeners(bool withContacts);
  void loadSceneFile();
  void buildCameraAndPhotoFrame();
  void loadIndication();
  stage::Sprite* buildBlackCover();
  void createExitMenu();
  void enterSceneFileFrame();
  void enterCodeBuiltFrame();
  void enterDressUpFrame();
  void attachStopped(stage::ParticleSystem* particles, int z);
  void startIntro();

  // touch head
  bool dressUpTouchHead(stage::Touch* touch);
  void leaveToLevelMap();
  bool leaveToNextScene();
  void handOver(const std::function<stage::Scene*()>& buildNext);
  void moveSparkle(const stage::Vec2& point);
  bool cameraTouched(const stage::Vec2& point) const;
  void takePhoto();
  void takeDressUpPhoto();
  void capture(void (MiniGameFrame::*completion)(bool, const std::string&));
  void restoreAfterPhoto();
  void showPhotoInScene();
  void finaleWithCapture();

  // guide (frame_guide.cpp)
  void buildGuide();
  void updateGuide(float dt);
  void guideTouched();
  void showHint(const GuideStep& step, float into);
  stage::Vec2 layerCentreOf(const char* path);
  bool touchHead(stage::Touch* touch);

  stage::PhysicsWorld* world_ = nullptr;
  stage::Node* edgeNode_ = nullptr;
  stage::RefPtr<stage::Node> root_;
  stage::RefPtr<stage::Timeline> rootTimeline_;
  stage::RefPtr<stage::Node> home_;
  stage::RefPtr<stage::Node> next_;
  stage::Node* camera_ = nullptr;  // the camera sprite, or the popup's capture button
  stage::RefPtr<stage::Sprite> cameraSprite_;
  stage::RefPtr<stage::Sprite> photoFrame_;
  stage::RefPtr<stage::Node> hand_;
  stage::RefPtr<stage::Sprite> arrow_;
  stage::RefPtr<stage::Node> indication_;
  stage::RefPtr<stage::Timeline> indicationTimeline_;
  stage::RefPtr<stage::ParticleSystem> starBurst_;
  stage::RefPtr<stage::ParticleSystem> sparkle_;
  stage::RefPtr<stage::ParticleSystem> moveParticle_;
  stage::RefPtr<stage::ParticleSystem> pieceBurst_;  // dress-up: "particles/explosionNew.plist"
  stage::RefPtr<stage::Sprite> blackCover_;
  std::vector<stage::RefPtr<stage::Timeline>> sceneTimelines_;
  struct BeforePhoto {
    bool home = true, soundButton = true, sparkle = true, popup = false;
  } beforePhoto_;
  exitMenu* exitMenu_ = nullptr;
  LevelUp* popup_ = nullptr;
  stage::EventListenerTouchOneByOne* touchListener_ = nullptr;
  stage::RefPtr<stage::Sprite> guideHand_;
  struct Guide {
    int step = -1;            // the step the pause belongs to
    float idle = 0;           // seconds since the last touch or since the step opened
    int hints = 0;            // hints shown in this pause
    bool fingerDown = false;
    stage::Vec2 at, end;      // this hint's points: the step's node, and where a drag goes
  } guide_;
};
