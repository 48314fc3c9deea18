// game_play_scene_glasses.h: mini-game 8, making 3D glasses and repairing the projector.
// Holds: GamePlaySceneGlasses — on the scene-file frame, the girl assembles a pair of 3D
//        glasses from four parts dragged onto them (each part only after the one before is
//        fitted), decorates them from three pop-out grids (frames, colours, stickers; a cell
//        may be chosen again at any time and shows the done button again), hands them to the
//        customer, who pays by card with three presses on the keypad, and then fits four
//        parts, a cover sheet and two screws to the projector and tightens the screws with
//        two screwdriver taps. After the last tap the level-complete popup for scene 8
//        takes over.
// The scene files: "glasses.csb" (the counter, the glasses table, the keypad and the
//        projector, with the glasses timeline), "btnsForGlasses.csb" (the bar of three grid
//        buttons), "popUp.csb" (the customer's speech popup), "cashierForTicket.csb",
//        "customer1ForTicket.csb", "customer2ForTicket.csb", "car.csb", "pic.csb".
// Depends on: scenes/frame/mini_game_frame.h.
#pragma once
#include <array>
#include <string>

#include "scenes/frame/mini_game_frame.h"

class GamePlaySceneGlasses : public MiniGameFrame {
 public:
  KESTRAWIN_PHYSICS_WORLD_FACTORIES(GamePlaySceneGlasses)

  static constexpr int kSceneNumber = 8;
  static constexpr int kItemCount = 4;
  static constexpr int kCellsPerGrid = 6;
  static constexpr int kKeyPresses = 3;

  // The projector's taps, in the order they are opened.
  enum ProjectorStep { Part1, Part2, Part3, Part4, Sheet, Screw1, Screw2, Driver1, Driver2, kProjectorSteps };

  // One flag per step (set when its node may be touched), as the scene keeps them.
  struct Steps {
    std::array<bool, kItemCount> itemReady{};
    std::array<bool, kItemCount> itemDragging{};
    int currentItem = 0;  // 0 … 3, the item last picked up
    int chosenFrame = 0;  // 1 … 6 once a frame is chosen
    bool tickReady = false;
    bool cardReady = false;
    std::array<bool, kKeyPresses> keyReady{};
    std::array<bool, kProjectorSteps> projectorReady{};
    // For the guide: the grid buttons are in until the tick, and the grid shown last.
    bool decorating = false;
    int gridShown = -1;
  };

  enum class Grid { Frames, Colours, Stickers };

  // Where the items go back to (layer space) and the glasses-timeline frame held while each
  // is carried; the frame the timeline rests at when the scene enters.
  static constexpr std::array<stage::Vec2, kItemCount> kItemHomes{
      stage::Vec2{293.37f, 94.28f}, stage::Vec2{380.66f, 92.61f}, stage::Vec2{466.27f, 94.28f},
      stage::Vec2{551.88f, 97.64f}};
  static constexpr std::array<int, kItemCount> kItemPauseFrames{190, 290, 390, 490};
  static constexpr int kEntryFrame = 115;
  // The "btns" timeline: frame 50 while a grid is open, frame 0 once the glasses are done.
  static constexpr int kBarOpenFrame = 50;
  static constexpr int kBarDoneFrame = 0;
  // Where a chosen picture flies to (the glasses), and where the hand points at the keypad.
  static constexpr stage::Vec2 kGlassesPoint{419, 240};
  static constexpr stage::Vec2 kKeypadPoint{419, 240};
  static constexpr stage::Vec2 kPopupPosition{872.72f, 359};

  // The picture a cell shows and gives the glasses: "frames/k.png", "color/F/k.png" with F
  // the chosen frame (0 before any), "steakers/k.png".
  static std::string cellImage(Grid grid, int cell, int chosenFrame);

  // For tests and the scenario runner.
  const Steps& steps() const { return steps_; }
  stage::Timeline* glassesTimeline() const { return getSceneTimeline(); }
  stage::Timeline* barTimeline() const { return barTimeline_; }
  stage::Timeline* popupTimeline() const { return popupTimeline_; }
  stage::Timeline* girlTimeline() const { return girlTimeline_; }
  stage::Timeline* customerTimeline(int n) const { return customerTimelines_[size_t(n - 1)]; }

 protected:
  int sceneNumber() const override { return kSceneNumber; }
  void resetSteps() override { steps_ = {}; }
  // The items in turn; while the glasses are decorated and no frame is chosen, the frames
  // button and then its grid (colours and stickers may follow, or not); then the tick,
  // the card, the keys and the projector.
  int openStep() const override {
    const Steps& s = steps_;
    const int item = firstOpen({s.itemReady[0], s.itemReady[1], s.itemReady[2], s.itemReady[3]});
    if (item >= 0) return item;
    if (s.decorating && s.chosenFrame == 0) return s.gridShown == int(Grid::Frames) ? 5 : 4;
    const auto& p = s.projectorReady;
    const int later = firstOpen({s.tickReady, s.cardReady, s.keyReady[0], s.keyReady[1], s.keyReady[2], p[Part1],
                                 p[Part2], p[Part3], p[Part4], p[Sheet], p[Screw1], p[Screw2], p[Driver1], p[Driver2]});
    return later < 0 ? -1 : 6 + later;
  }
  void setUpScene() override;
  void onIntro() override;
  void onStepsTouchBegan(StepTouch& touch) override;
  void onStepsTouchMoved(const stage::Vec2& point) override;
  void onStepsTouchEnded(const stage::Vec2& point) override;

 private:
  void lookUpNodes();
  void runSceneTimelines();

  // The customers' idle loop, for the life of the scene.
  void girlAnimations2();

  // Assembling: items 1 … 4 (index 0 … 3) dragged onto "glasses".
  void pickUpItem(int index);
  void carryItem(const stage::Vec2& point);
  void fitItem(int index);
  void releaseItem(int index);

  // Decorating: the three grid buttons, the eighteen cells, the done button.
  void openGrid(Grid grid);
  bool chooseCellAt(const stage::Vec2& point);
  void choose(Grid grid, int cell, const stage::Vec2& point);
  void applyChoice(Grid grid, const std::string& image);
  void finishGlasses();

  // Paying: the card, then three presses on the keypad.
  void insertCard();
  void pressKey(int index);
  void acceptPayment();

  // The projector: nine taps, each opened by the chain of the one before it.
  void repair(ProjectorStep step);

  Steps steps_;

  std::array<stage::Node*, kItemCount> items_{};
  stage::Sprite* glasses_ = nullptr;
  std::array<stage::Sprite*, 2> stickerSlots_{};  // "steaker1", "steaker2"
  std::array<stage::Node*, 3> gridButtons_{};      // "btns/button1" … "button3"
  std::array<std::array<stage::Node*, kCellsPerGrid>, 3> cells_{};  // by Grid, then cell
  std::array<stage::Sprite*, kCellsPerGrid> colourCells_{};  // the colour grid's, repainted
  stage::Sprite* selecItem_ = nullptr;
  stage::Node* tickBtn_ = nullptr;
  stage::Node* card_ = nullptr;
  stage::Node* popUp_ = nullptr;
  stage::Sprite* popUpText_ = nullptr;  // "popUp/popUp/text"
  stage::Node* machine_ = nullptr;
  std::array<stage::Node*, kKeyPresses> digits_{};
  stage::Node* payment_ = nullptr;
  std::array<stage::Node*, kProjectorSteps> projectorNodes_{};

  stage::Timeline* girlTimeline_ = nullptr;  // kept alive by the frame
  std::array<stage::Timeline*, 2> customerTimelines_{};
  stage::Timeline* carTimeline_ = nullptr;
  stage::Timeline* picTimeline_ = nullptr;
  stage::Timeline* barTimeline_ = nullptr;
  stage::Timeline* popupTimeline_ = nullptr;
};
