// game_play_scene_spa.h: mini-game 3, the spa.
// Holds: GamePlaySceneSpa — on the scene-file frame, with its camera shown from the start so
//        a photo can be taken at any moment: the child plucks two stray eyebrow hairs with the
//        tweezer, removes two pimples, spreads wax on the upper lip with a brush and pulls it
//        off with a strip, spreads a face mask and washes it off with a second brush, then
//        chooses a lipstick and a pair of earrings from two palettes, confirming each with
//        the tick. The drags count their progress in the opacity of "wax" (up) and "mask" (up,
//        then down). After the earring tick the level-complete popup for scene 3 takes over.
// The scene files: "spa.csb" (the room, the tools, the palettes and their timeline),
//        "cashierForSpa.csb" (the girl; her face sprites change as the treatment goes on),
//        "curtainsSpa.csb".
// Depends on: scenes/frame/mini_game_frame.h.
#pragma once
#include <array>

#include "scenes/frame/mini_game_frame.h"

class GamePlaySceneSpa : public MiniGameFrame {
 public:
  KESTRAWIN_PHYSICS_WORLD_FACTORIES(GamePlaySceneSpa)

  static constexpr int kSceneNumber = 3;
  static constexpr int kPaletteSize = 6;

  // One flag per step, named by the step it opens; the drags also keep whether the brush is
  // held, one flag tells that a drag sound is looping, and the mask keeps its phase.
  struct Steps {
    bool tweezer1 = false, tweezer2 = false, remover1 = false, remover2 = false;
    bool waxBrush = false, waxBrushingInProgress = false, strip = false;
    bool maskBrush = false, maskBrushingInProgress = false;
    bool lipstickButton = false, earringButton = false, lipstickTick = false, earringTick = false;
    bool dragSound = false;
    bool maskSpreading = true, maskWashing = false;
    // Set by the earring tick: from then on no palette takes a touch, so no second choice
    // and tick can lead to a second popup.
    bool earringsConfirmed = false;
    // A palette whose entries wait for a first choice (the guide's step).
    bool lipstickChoice = false, earringChoice = false;
  };

  // The two palettes: the lipsticks and the earrings.
  enum class Palette { Lipstick, Earring };

  // Where the brushes go back to, and the root timeline's frames held while a brush is in
  // the hand or a palette comes in.
  static constexpr stage::Vec2 kWaxBrushHome{576.27f, 168.63f};
  static constexpr stage::Vec2 kMaskBrushHome{470.42f, 187.84f};
  static constexpr int kWaxBrushingFrame = 830;
  static constexpr int kMaskBrushingFrame = 1250;
  static constexpr int kLipstickGridFrame = 1340;
  static constexpr int kEarringGridFrame = 1416;
  // Where a chosen palette entry lands: the lips and the right ear.
  static constexpr stage::Vec2 kLipsLanding{503, 246};
  static constexpr stage::Vec2 kEarringLanding{599, 262};
  static constexpr float kFlightSeconds = 0.4f;
  // The wax is done at the first overlapping move that finds it at this opacity or more.
  static constexpr int kWaxFullOpacity = 240;
  // The mask spreads until this opacity, then washes off until it is below kMaskGoneBelow.
  static constexpr int kMaskSpreadOpacity = 219;
  static constexpr int kMaskGoneBelow = 21;

  // For tests and the scenario runner.
  const Steps& steps() const { return steps_; }
  stage::Timeline* girlTimeline() const { return girlTimeline_; }
  stage::Timeline* curtainsTimeline() const { return curtainsTimeline_; }

 protected:
  int sceneNumber() const override { return kSceneNumber; }
  void resetSteps() override { steps_ = {}; }
  int openStep() const override {
    const Steps& s = steps_;
    return firstOpen({s.tweezer1, s.tweezer2, s.remover1, s.remover2, s.waxBrush, s.strip, s.maskBrush,
                      s.lipstickButton, s.lipstickChoice, s.lipstickTick, s.earringButton, s.earringChoice,
                      s.earringTick});
  }
  void setUpScene() override;
  void onIntro() override;
  void onStepsTouchBegan(StepTouch& touch) override;
  void onStepsTouchMoved(const stage::Vec2& point) override;
  void onStepsTouchEnded(const stage::Vec2& point) override;

 private:
  // A tap on `node` while `flag` is set: the click sound, the flag cleared.
  bool tapped(bool& flag, const stage::Node* node, const stage::Vec2& point);
  // A tap on the tick while it is shown and `flag` (its palette's tick) is set.
  bool tickTapped(bool& flag, const stage::Vec2& point);
  // The palette entry of `palette` under `point`, 1 … 6; 0 for none.
  int paletteEntryAt(Palette palette, const stage::Vec2& point) const;

  // The tap steps, numbered as the game plays them.
  void pluckFirstHair();      // 1 "tuzor"
  void pluckSecondHair();     // 2 "tuzor"
  void removeFirstPimple();   // 3 "pRemover"
  void removeSecondPimple();  // 4 "pRemover"
  void pullStrip();           // 6 "strip"
  void openLipsticks();       // 8 "lipStick"
  void confirmLipstick();     // 10 "tickBtn"
  void openEarrings();        // 11 "earringBtn"
  void confirmEarrings();     // 13 "tickBtn"
  // 9 and 12: entry k of a palette flies to the face, which takes it on; the tick pulses.
  void choose(Palette palette, int k, const stage::Vec2& from);
  void wearChoice(Palette palette, int k);
  void offerTick(Palette palette);
  bool& tickFlag(Palette palette) {
    return palette == Palette::Lipstick ? steps_.lipstickTick : steps_.earringTick;
  }

  // A face step done: "shineStars" restarted and "sounds/completion.mp3" once.
  void shine();
  StepChain::Call done();

  // The drag steps: 5 the wax over "dummy", 7 the mask over "dummy_0".
  void pickUpWaxBrush();
  void spreadWax(const stage::Vec2& point);
  void finishWax();
  void releaseWaxBrush();
  void pickUpMaskBrush();
  void brushMask(const stage::Vec2& point);
  void finishMask();
  void releaseMaskBrush();
  // A brush taken in the hand: the click, the root held at `frame`, the hint `indication`.
  void pickUp(stage::Node* brush, int frame, const char* indication);
  // While a brush overlaps its target: the hint paused, the drag sound once.
  void keepDragSound();
  // A brush let go: the drag sound off, back home, then its waiting loop again.
  void sendHome(stage::Node* brush, stage::Vec2 home, const char* loop);

  stage::Timeline* root() const { return getSceneTimeline(); }
  stage::Timeline* indication() const { return getIndicationTimeline(); }

  Steps steps_;

  stage::Node* girl_ = nullptr;
  stage::Node* curtains_ = nullptr;
  stage::Node* upperLip_ = nullptr;  // "dummy"
  stage::Node* faceArea_ = nullptr;  // "dummy_0"
  stage::Node* tweezer_ = nullptr;   // "tuzor"
  stage::Node* remover_ = nullptr;   // "pRemover"
  stage::Node* waxBrush_ = nullptr;  // "brush1"
  stage::Node* maskBrush_ = nullptr; // "brush2"
  stage::Node* strip_ = nullptr;
  stage::Node* tick_ = nullptr;      // "tickBtn"
  stage::Node* lipstickButton_ = nullptr;
  stage::Node* earringButton_ = nullptr;
  std::array<stage::Node*, kPaletteSize> lipstickEntries_{};  // "lips" + k
  std::array<stage::Node*, kPaletteSize> earringEntries_{};   // "earRing" + k
  stage::Sprite* chosen_ = nullptr;  // "selecItem"
  // The face.
  stage::Node* lipHair_ = nullptr;   // "hairLips"
  stage::Node* wax_ = nullptr;
  stage::Node* faceStrip_ = nullptr;
  stage::Node* strayHair1_ = nullptr;  // "eyeBrow1"
  stage::Node* strayHair2_ = nullptr;  // "eyeBrow2"
  stage::Node* pimple1_ = nullptr;
  stage::Node* pimple2_ = nullptr;
  stage::Sprite* lips1_ = nullptr;
  stage::Sprite* lips2_ = nullptr;
  stage::Sprite* earring1_ = nullptr;  // "earRings_1"
  stage::Sprite* earring2_ = nullptr;  // "earRings_2"
  stage::Node* mask_ = nullptr;
  stage::ParticleSystem* bubbles_ = nullptr;
  stage::ParticleSystem* shineStars_ = nullptr;
  stage::Timeline* girlTimeline_ = nullptr;  // kept alive by the frame
  stage::Timeline* curtainsTimeline_ = nullptr;
};
