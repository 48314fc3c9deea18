// game_play_scene_get_up.h: mini-game 1, waking up.
// Holds: GamePlaySceneGetUp — on the scene-file frame, the girl wakes up, brushes her
//        teeth, rinses, combs her hair, cuts and eats a salad, puts on perfume and drinks a
//        juice: sixteen steps in a fixed order, each opened by the chain of the one before
//        it; brushing and combing are drags whose progress is the opacity of "dirt" and
//        "roughHair" (one per move event over the target). After the last step the
//        level-complete popup for scene 1 takes over.
// The scene files: "getUp.csb" (the bedroom and its timeline), "cashierForGetUp.csb"
//        (the girl), "curtainsGetUp.csb", "btnsForGetUp.csb" (the bar of five buttons).
// Depends on: scenes/frame/mini_game_frame.h.
#pragma once
#include <array>

#include "scenes/frame/mini_game_frame.h"

class GamePlaySceneGetUp : public MiniGameFrame {
 public:
  KESTRAWIN_PHYSICS_WORLD_FACTORIES(GamePlaySceneGetUp)

  static constexpr int kSceneNumber = 1;

  // One flag per step, named by the step it opens; the two drags also keep whether the
  // tool is held, and one flag tells that a drag sound is looping.
  struct Steps {
    bool blanket = false, button0 = false, brushPick = false, paste = false;
    bool brushing = false, brushingInProgress = false, cup = false;
    bool comb = false, combingInProgress = false;
    bool knife1 = false, knife2 = false, button2 = false, spoon1 = false, spoon2 = false;
    bool perfume = false, button4 = false, sugarSpoon = false, glass = false;
    bool dragSound = false;
  };

  // Where the tools go back to, and the root timeline's frame held while brushing.
  static constexpr stage::Vec2 kBrushHome{446.85f, 192.21f};
  static constexpr stage::Vec2 kCombHome{66.22f, 395.5f};
  static constexpr int kBrushingFrame = 360;
  static constexpr int kBarRestFrame = 50;
  // The paste blob on the brush vanishes when the dirt's opacity reaches this.
  static constexpr int kPasteGoneOpacity = 100;

  // For tests and the scenario runner.
  const Steps& steps() const { return steps_; }
  stage::Timeline* girlTimeline() const { return girlTimeline_; }
  stage::Timeline* barTimeline() const { return barTimeline_; }
  stage::Timeline* curtainsTimeline() const { return curtainsTimeline_; }

 protected:
  int sceneNumber() const override { return kSceneNumber; }
  void resetSteps() override { steps_ = {}; }
  int openStep() const override {
    const Steps& s = steps_;
    return firstOpen({s.blanket, s.button0, s.brushPick, s.paste, s.brushing, s.cup, s.comb, s.knife1, s.knife2,
                      s.button2, s.spoon1, s.spoon2, s.perfume, s.button4, s.sugarSpoon, s.glass});
  }
  void setUpScene() override;
  void onIntro() override;
  void onStepsTouchBegan(StepTouch& touch) override;
  void onStepsTouchMoved(const stage::Vec2& point) override;
  void onStepsTouchEnded(const stage::Vec2& point) override;

 private:

  // The tap steps, numbered as the game plays them.
  void wakeUp();           // 1 "blanket"
  void showBrush();        // 2 "button0"
  void placeBrush();       // 3 "brush"
  void dropPaste();        // 4 "paste"
  void rinse();            // 6 "cup"
  void cutCucumber();      // 8 "knife"
  void cutTomato();        // 9 "knife"
  void bringSalad();       // 10 "button2"
  void eatFirstSpoon();    // 11 "spoon"
  void eatSecondSpoon();   // 12 "spoon"
  void putOnPerfume();     // 13 "perfume"
  void bringJuice();       // 14 "button4"
  void addSugar();         // 15 "spoon1"
  void drinkJuice();       // 16 "glass_0"

  // The drag steps: 5 brushing over "dummy", 7 combing over "dummy_0".
  void pickUpBrush();
  void brush(const stage::Vec2& point);
  void finishBrushing();
  void releaseBrush();
  void pickUpComb();
  void comb(const stage::Vec2& point);
  void finishCombing();
  void releaseComb();
  // While a tool overlaps its target: the drag sound once, the particles running.
  void keepDragSound(const char* path);

  stage::Timeline* root() const { return getSceneTimeline(); }
  stage::Timeline* indication() const { return getIndicationTimeline(); }

  Steps steps_;

  stage::Node* girl_ = nullptr;
  stage::Node* roughHair_ = nullptr;
  stage::Node* dirt_ = nullptr;
  stage::Node* curtains_ = nullptr;
  stage::Node* blanket_ = nullptr;
  stage::Node* brush_ = nullptr;
  stage::Node* pasteBlob_ = nullptr;
  stage::Node* paste_ = nullptr;
  stage::Node* mouth_ = nullptr;  // "dummy"
  stage::Node* cup_ = nullptr;
  stage::Node* comb_ = nullptr;
  stage::Node* hair_ = nullptr;  // "dummy_0"
  stage::Node* knife_ = nullptr;
  stage::Node* spoon_ = nullptr;
  stage::Node* perfume_ = nullptr;
  stage::Node* sugarSpoon_ = nullptr;  // "spoon1"
  stage::Node* glass_ = nullptr;       // "glass_0"
  stage::Node* bar_ = nullptr;         // "btns"
  std::array<stage::Node*, 5> buttons_{};
  std::array<stage::Node*, 5> icons_{};  // each button's "item0"
  stage::ParticleSystem* pasteBubbles_ = nullptr;
  stage::ParticleSystem* waterSplash_ = nullptr;
  stage::ParticleSystem* hairFall_ = nullptr;
  stage::Timeline* girlTimeline_ = nullptr;      // kept alive by the frame
  stage::Timeline* curtainsTimeline_ = nullptr;
  stage::Timeline* barTimeline_ = nullptr;
};
