// game_play_scene_close.h: mini-game 10, closing time.
// Holds: GamePlaySceneClose — on the scene-file frame, the girl shuts the cinema door,
//        picks the right key and locks it, paints the door in a chosen colour by rubbing
//        the brush over it (the progress is the opacity of "colorDoor", one per move while
//        the brush overlaps "dummy"), writes the sign board and chooses its design, washes
//        the car, pumps up two tyres and chooses the car's colour. Then the level-complete
//        popup for scene 10 takes over; its capture button is the scene's camera, and a
//        successful photo hands over to the snapshot screen. No next button; home stores
//        "HandPointerPosition" 0.
// The scene files: "close.csb" (the cinema's front and its timeline), "cashierForClose.csb"
//        (the girl), "btnsForGetUp.csb" (the bar of five buttons, its timeline only).
// Depends on: scenes/frame/mini_game_frame.h.
#pragma once
#include <array>
#include <string>

#include "scenes/frame/mini_game_frame.h"

class GamePlaySceneClose : public MiniGameFrame {
 public:
  KESTRAWIN_PHYSICS_WORLD_FACTORIES(GamePlaySceneClose)

  static constexpr int kSceneNumber = 10;
  static constexpr int kGridCells = 6;  // "door" / "brd" / "car" + 1 … 6

  // One flag per step, named by the tool it opens; the pump has three taps in a row.
  enum Pump { PumpApproach, PumpFirstTyre, PumpSecondTyre };
  struct Steps {
    bool door = false, key = false, pen = false, shower = false;
    std::array<bool, 3> pump{};
    std::array<bool, 5> button{};  // buttons 0, 1, 2 and 4 are tapped; 3 is the shower's
    bool doorTick = false, boardTick = false, carTick = false;
    bool brush = false, painting = false, paintSound = false;
    // A grid whose cells wait for a first choice (the guide's step; cells answer anyway).
    bool doorChoice = false, boardChoice = false, carChoice = false;
  };

  // Where the brush rests between strokes and where it leaves when the door is done.
  static constexpr stage::Vec2 kBrushHome{324.93f, 222.67f};
  static constexpr stage::Vec2 kBrushGone{-281.2f, 386.75f};
  static constexpr stage::Vec2 kHandAtDoor{484, 472};
  static constexpr stage::Vec2 kHandAtFirstTyre{715, 120};
  static constexpr stage::Vec2 kHandAtSecondTyre{389, 196};
  static constexpr int kBarRestFrame = 50;
  // "colorDoor" grows by one per painting move up to this; the next move finishes it.
  static constexpr int kPaintLastGrowth = 239;

  // For tests and the scenario runner.
  const Steps& steps() const { return steps_; }
  stage::Timeline* girlTimeline() const { return girlTimeline_; }
  stage::Timeline* barTimeline() const { return barTimeline_; }

 protected:
  int sceneNumber() const override { return kSceneNumber; }
  void resetSteps() override { steps_ = {}; }
  int openStep() const override {
    const Steps& s = steps_;
    return firstOpen({s.door, s.button[0], s.key, s.button[1], s.doorChoice, s.doorTick, s.brush, s.button[2],
                      s.pen, s.boardChoice, s.boardTick, s.shower, s.pump[PumpApproach], s.pump[PumpFirstTyre],
                      s.pump[PumpSecondTyre], s.carChoice, s.carTick});
  }
  void setUpScene() override;
  void onIntro() override;
  void onStepsTouchBegan(StepTouch& touch) override;
  void onStepsTouchMoved(const stage::Vec2& point) override;
  void onStepsTouchEnded(const stage::Vec2& point) override;

 private:
  enum class Grid { Door, Board, Car };

  // The grid cell (1 … 6) of `grid` under `point`, 0 when none.
  int cellAt(Grid grid, const stage::Vec2& point) const;

  // The tap steps, numbered as the game plays them.
  void shutDoor();          // 4 "door"
  void showKeys();          // 5 "button0"
  void lockDoor();          // 6 "key"
  void showDoorColours();   // 7 "button1"
  void chooseCell(Grid grid, int cell);  // 8, 13, 19: a grid cell
  void startPainting();     // 9 "tickBtn" of the door grid
  void pickUpBrush();       // 10 "brush"
  void showBoard();         // 11 "button2"
  void writeBoard();        // 12 "pen"
  void closeBoardDesigns(); // 14 "tickBtn" of the board grid
  void washCar();           // 15 "shower"
  void bringPump();         // 16 "pump", approaching
  void fillFirstTyre();     // 17 "pump"
  void fillSecondTyre();    // 18 "pump"
  void closeCarColours();   // 20 "tickBtn" of the car grid

  // Painting: the brush follows the finger; over "dummy" the door takes the colour.
  void paint(const stage::Vec2& point);
  void finishDoor();
  void releaseBrush();

  // Gives the sprite `node` the image `path` (a stand-in that is no sprite keeps none).
  void giveImage(stage::Node* node, const std::string& path);
  // The girl's happy reaction: "ani1", an expression, "breathing" again 3.3333 s later.
  StepChain& cheer(StepChain& chain);

  stage::Timeline* root() const { return getSceneTimeline(); }
  stage::Timeline* indication() const { return getIndicationTimeline(); }

  Steps steps_;

  stage::Node* girl_ = nullptr;
  stage::ParticleSystem* paintStar_ = nullptr;
  stage::ParticleSystem* endParticle_ = nullptr;
  stage::Node* bar_ = nullptr;  // "btns"
  std::array<stage::Node*, 5> buttons_{};
  std::array<stage::Node*, 5> icons_{};  // each button's "item0"
  stage::Node* door_ = nullptr;
  stage::Node* key_ = nullptr;
  stage::Node* colorDoor_ = nullptr;
  stage::Node* paintArea_ = nullptr;  // "dummy"
  stage::Node* brush_ = nullptr;
  stage::Node* pen_ = nullptr;
  stage::Node* board_ = nullptr;
  stage::Node* shower_ = nullptr;
  stage::Node* pump_ = nullptr;
  stage::Node* car_ = nullptr;
  stage::Node* tick_ = nullptr;  // "tickBtn"
  std::array<stage::Node*, kGridCells> doorCells_{};
  std::array<stage::Node*, kGridCells> boardCells_{};
  std::array<stage::Node*, kGridCells> carCells_{};
  stage::Timeline* girlTimeline_ = nullptr;  // kept alive by the frame
  stage::Timeline* barTimeline_ = nullptr;
};
