// game_play_scene_hair_style.h: mini-game 4, the hair salon.
// Holds: GamePlaySceneHairStyle — on the code-built frame, the child puts the cloth on the
//        girl, drags the shampoo onto her hair, showers it, rubs it dry with the towel,
//        combs it, cuts it, blows it dry, picks one of six styles from a grid and confirms
//        it with the tick, mixes a colour from three bottles and a spoon and brushes it on.
//        Each step is opened by the chain of the one before it. The drags end when the
//        tool's box meets "rect"; the two rubbing steps count one point of opacity per move
//        over "rect" ("drops" for the towel, "rect" itself for the colour brush), with one
//        move counter for both. The colour brush's last move brings the level-complete
//        popup for scene 4.
// The scene files: "hairStyle.csb" (the salon and its timeline), "hairStyleCashier.csb"
//        (the girl's head and hair), "hairStyleFullCashier.csb" (her body in the chair),
//        "hairStyleScissor.csb" (the working scissors), "hairStyleColorMaking.csb" (the
//        colour-mixing panel). Styles and colours: "hairStyle/style/" and
//        "hairStyle/color/" + 0 … 5 + ".png".
// Depends on: scenes/frame/mini_game_frame.h.
#pragma once
#include <array>

#include "scenes/frame/mini_game_frame.h"

class GamePlaySceneHairStyle : public MiniGameFrame {
 public:
  KESTRAWIN_PHYSICS_WORLD_FACTORIES(GamePlaySceneHairStyle)

  static constexpr int kSceneNumber = 4;
  static constexpr int kStyleCount = 6;

  // One flag per step, set while that step's tool may be touched; `tick` is set once the
  // grid's tick has landed and cleared by its tap, so it answers once.
  struct Steps {
    bool cloth = false, shampoo = false, shower = false, towel = false, comb = false, scissor = false;
    bool dryer = false, hairButton = false, colorButton = false;
    bool bottle1 = false, bottle2 = false, bottle3 = false, spoon = false, colorBrush = false;
    bool tick = false;
  };
  // Set while that tool is held.
  struct Drags {
    bool shampoo = false, towel = false, comb = false, scissor = false, colorBrush = false;
  };

  // Where the held tools go back to.
  static constexpr stage::Vec2 kShampooHome{210.93f, 101.62f};
  static constexpr stage::Vec2 kTowelHome{543.27f, 68.95f};
  static constexpr stage::Vec2 kCombHome{733.61f, 63.41f};
  static constexpr stage::Vec2 kScissorHome{723.09f, 194.34f};
  static constexpr stage::Vec2 kColorBrushHome{897.92f, 170.97f};
  static constexpr float kGlideSeconds = 0.5f;
  // Where the tick sends itself and the grid, and where a chosen style's preview flies
  // (in the grid's space).
  static constexpr stage::Vec2 kGridAway{-250, 302.85f};
  static constexpr stage::Vec2 kPreviewTarget{460, 390};
  // The grid and the tick pop in; the tick answers once it has landed.
  static constexpr float kGridPopSeconds = 0.3f;
  // Where the colour panel rests while it is used, and where it goes afterwards.
  static constexpr stage::Vec2 kPanelShown{0, 0};
  static constexpr stage::Vec2 kPanelAway{0, -900};
  // Every this many counted rubbing moves the towel sound plays.
  static constexpr int kTowelSoundEvery = 30;

  // For tests and the scenario runner.
  const Steps& steps() const { return steps_; }
  const Drags& drags() const { return drags_; }
  int chosenStyle() const { return chosenStyle_; }
  int moveCount() const { return moves_; }
  stage::Timeline* girlTimeline() const { return girlTimeline_; }
  stage::Timeline* fullGirlTimeline() const { return fullGirlTimeline_; }
  stage::Timeline* scissorTimeline() const { return scissorTimeline_; }
  stage::Timeline* colorMakingTimeline() const { return colorTimeline_; }

 protected:
  int sceneNumber() const override { return kSceneNumber; }
  void resetSteps() override {
    steps_ = {};
    drags_ = {};
    moves_ = 0;
  }
  int openStep() const override {
    const Steps& s = steps_;
    return firstOpen({s.cloth, s.shampoo, s.shower, s.towel, s.comb, s.scissor, s.dryer, s.hairButton, s.tick,
                      s.colorButton, s.bottle1, s.bottle2, s.bottle3, s.spoon, s.colorBrush});
  }
  void setUpScene() override;
  void onIntro() override;
  void onStepsTouchBegan(StepTouch& touch) override;
  void onStepsTouchMoved(const stage::Vec2& point) override;
  void onStepsTouchEnded(const stage::Vec2& point) override;

 private:
  // The held tools, in the order the moves and releases are handled.
  enum ToolIndex { kShampoo, kTowel, kComb, kScissor, kColorBrush, kToolCount };
  // A tool the child holds and moves over "rect" (shampoo, towel, comb, scissors, colour
  // brush, in the order the moves and releases are handled).
  struct HeldTool {
    bool Steps::*step;
    bool Drags::*drag;
    stage::Node* node;
    stage::Vec2 home;
    const char* attention;  // the root's loop that calls for the tool
    const char* grabSound;
    void (GamePlaySceneHairStyle::*overRect)();  // an arrival, or one rubbing move
  };
  // A tap of the colour-mixing panel and what it opens.
  struct MixingTap {
    bool Steps::*step;
    stage::Node* node;
    const char* working;  // the panel's animation
    const char* sound;    // looping while it works
    float seconds;
    const char* nextLoop;  // the panel's loop that calls for the next tap; none after the spoon
    bool Steps::*opens;
  };

  // A tap on `node` while `flag` is set clears the flag; unlike the frame's tapped() it
  // plays no click, since every tap of this scene has its own sound.
  bool takes(bool& flag, const stage::Node* node, const stage::Vec2& point);

  // The steps, numbered as the game plays them.
  void putOnCloth();       // 1 "towelCloth"
  void shampooArrives();   // 2 "shampooBtn" on "rect"
  void shower();           // 3 "showerBtn"
  void rubWithTowel();     // 4 "towelBtn" over "rect"
  void combArrives();      // 5 "combBtn" on "rect"
  void scissorArrives();   // 6 "scissorBtn" on "rect"
  void dryHair();          // 7 "dryerBtn"
  void openStyleGrid();    // 8 "hairBtn"
  void chooseStyle(int style);     // 9 a cell of "grid"
  void applyStyle(int style);
  void confirmStyle();     // 10 "tick"
  void openColorPanel();   // 11 "colorBtn"
  void mix(const MixingTap& tap);  // 12 to 15 "btn0", "btn1", "btn2", "spoon"
  void afterMixing(const MixingTap& tap);
  void brushColor();       // 16 "colorBrushBtn" over "rect"

  // Holding a tool.
  void offerTool(const HeldTool& tool, const stage::Vec2& point);
  void grab(const HeldTool& tool);
  void letGo(const HeldTool& tool);
  void endHold(const HeldTool& tool);  // the flags of a tool that has done its work
  // Counts one rubbing move; every 30th plays the towel sound.
  void countRubbingMove();
  void glideHome(const HeldTool& tool);
  void showAndGlideHome(const HeldTool& tool);
  void styleCellsTouched(const stage::Vec2& point);

  stage::Timeline* root() const { return getSceneTimeline(); }

  Steps steps_;
  Drags drags_;
  int chosenStyle_ = 0;
  int moves_ = 0;

  std::array<HeldTool, kToolCount> tools_{};
  std::array<MixingTap, 4> mixing_{};
  stage::Node* fullGirl_ = nullptr;
  stage::Node* girl_ = nullptr;
  stage::Node* scissor_ = nullptr;
  stage::Node* colorMaking_ = nullptr;
  stage::Node* towelCloth_ = nullptr;
  stage::Node* showerBtn_ = nullptr;
  stage::Node* dryerBtn_ = nullptr;
  stage::Node* rect_ = nullptr;
  stage::Node* hairBtn_ = nullptr;
  stage::Node* grid_ = nullptr;
  stage::Node* tick_ = nullptr;
  stage::Node* colorBtn_ = nullptr;
  std::array<stage::Node*, kStyleCount> cells_{};
  std::array<stage::Node*, kStyleCount> previews_{};
  std::array<stage::Vec2, kStyleCount> previewHomes_{};
  // The girl's hair, below "girl/centreBone/faceBone/hairBone" (and "hairBack").
  stage::Node* shampoo_ = nullptr;
  stage::Node* drops_ = nullptr;
  stage::Node* piece_ = nullptr;
  stage::Node* straightHair_ = nullptr;
  stage::Node* hairFront_ = nullptr;
  stage::Node* hairBack_ = nullptr;
  stage::Sprite* hairStyle_ = nullptr;
  stage::Sprite* hairColor_ = nullptr;  // "hairStyle_0"
  stage::Timeline* girlTimeline_ = nullptr;  // kept alive by the frame
  stage::Timeline* fullGirlTimeline_ = nullptr;
  stage::Timeline* scissorTimeline_ = nullptr;
  stage::Timeline* colorTimeline_ = nullptr;
};
