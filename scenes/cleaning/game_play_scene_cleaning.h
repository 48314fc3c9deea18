// game_play_scene_cleaning.h: mini-game 5, cleaning the cinema hall.
// Holds: GamePlaySceneCleaning — on the scene-file frame, the girl cleans the hall in five
//        phases, each opened from a button of the panel: four dirty items dragged into the
//        bin (any order), a sponge rubbed over the dust and a brush over the spider, a torn
//        chair mended (first tool, a patch and a thread chosen from two grids, the needle),
//        a picture coloured with four pencils one layer each, and four pillows put on the
//        seats. Rubbing and colouring count their progress in the opacity of "dust",
//        "spider" and "scenery/color" + n, one point per move event. After the last pillow
//        the level-complete popup for scene 5 takes over.
// The scene files: "cleaning.csb" (the hall and its timeline), "cashierForCleaning.csb"
//        (the girl), "btnsForCleaning.csb" (the panel of five buttons).
// Depends on: scenes/frame/mini_game_frame.h.
#pragma once
#include <array>
#include <string>

#include "scenes/frame/mini_game_frame.h"

class GamePlaySceneCleaning : public MiniGameFrame {
 public:
  KESTRAWIN_PHYSICS_WORLD_FACTORIES(GamePlaySceneCleaning)

  static constexpr int kSceneNumber = 5;
  static constexpr int kItems = 4, kPencils = 4, kPillows = 4, kGridCells = 6, kPanelButtons = 5;

  // The scene's state, all clear when the scene is built. A ready flag lets its tool be
  // touched; the last link of the phase before sets it.
  struct Steps {
    bool binButton = false;
    std::array<bool, kItems> itemReady{}, itemDragging{};
    int currentItem = 0;  // 0 … 3, the item last picked up
    int itemsInBin = 0;
    bool spongeReady = false, spongeHeld = false;
    bool brushReady = false, brushHeld = false;
    bool scrubSound = false;  // the looped rubbing or colouring sound runs for this contact
    bool chairButton = false, firstTool = false, patchButton = false, needleButton = false;
    bool patchTick = false, threadTick = false, needle = false;
    bool pictureButton = false;
    std::array<bool, kPencils> pencilReady{}, pencilColouring{};
    int currentPencil = 0;  // 0 … 3, the pencil last picked up
    bool pillowsButton = false;
    std::array<bool, kPillows> pillowReady{};
    // A grid whose cells wait for a first choice (the guide's step; cells answer anyway).
    bool patchChoice = false, threadChoice = false;
  };

  // Layer coordinates of the scene's fixed places.
  static constexpr std::array<stage::Vec2, kItems> kItemHomes{
      {{563.85f, 59.16f}, {666.51f, 138.93f}, {452.18f, 199.13f}, {572.71f, 316.37f}}};
  static constexpr std::array<stage::Vec2, kPencils> kPencilHomes{
      {{357.64f, 54.95f}, {449.86f, 54.95f}, {542.07f, 54.95f}, {634.28f, 54.95f}}};
  static constexpr stage::Vec2 kSpongeHome{909.11f, 396.48f};
  static constexpr stage::Vec2 kBrushHome{345.15f, 86.36f};
  static constexpr stage::Vec2 kBrushExit{-809.11f, 396.48f};  // off the left edge
  static constexpr stage::Vec2 kPatchTarget{423, 247};
  static constexpr stage::Vec2 kThreadTarget{483, 428};

  // Frames of the hall timeline held while a tool is in the child's hand.
  static constexpr std::array<int, kPencils> kPencilFrames{260, 310, 360, 460};
  static constexpr int kItemHeldFrame = 75, kItemBackFrame = 70, kBrushHeldFrame = 250;
  // Frames of the panel timeline where it rests.
  static constexpr int kPanelRestFrame = 50, kPanelAwayFrame = 0;
  // A colour layer completes at the first move that finds it at this or above (a rub by
  // the frame's rubOnce).
  static constexpr int kColourDoneAt = 240;

  // For tests and the scenario runner.
  const Steps& steps() const { return steps_; }
  stage::Timeline* girlTimeline() const { return girlTimeline_; }
  stage::Timeline* panelTimeline() const { return panelTimeline_; }

 protected:
  int sceneNumber() const override { return kSceneNumber; }
  void resetSteps() override { steps_ = {}; }
  int openStep() const override {
    const Steps& s = steps_;
    return firstOpen({s.binButton, s.itemReady[0], s.itemReady[1], s.itemReady[2], s.itemReady[3], s.spongeReady,
                      s.brushReady, s.chairButton, s.firstTool, s.patchButton, s.patchChoice, s.patchTick,
                      s.needleButton, s.threadChoice, s.threadTick, s.needle, s.pictureButton, s.pencilReady[0],
                      s.pencilReady[1], s.pencilReady[2], s.pencilReady[3], s.pillowsButton, s.pillowReady[0],
                      s.pillowReady[1], s.pillowReady[2], s.pillowReady[3]});
  }
  void setUpScene() override;
  void onIntro() override;
  void onStepsTouchBegan(StepTouch& touch) override;
  void onStepsTouchMoved(const stage::Vec2& point) override;
  void onStepsTouchEnded(const stage::Vec2& point) override;

 private:
  // The touch-began tests of the chair, picture and pillows phases.
  void offerToLaterPhases(const stage::Vec2& point);

  // Phase 1: the bin and the four items.
  void bringBin();
  bool pickUpItem(const stage::Vec2& point);
  void dragItem(const stage::Vec2& point);
  void dropItem();
  void releaseItem();

  // Phase 2: the sponge on the dust, then the brush on the spider.
  void pickUpSponge();
  void scrubDust(const stage::Vec2& point);
  void finishDust();
  void releaseSponge();
  void pickUpBrush();
  void sweepSpider(const stage::Vec2& point);
  void finishSpider();
  void releaseBrush();
  // The tool follows the finger; while its box overlaps the target's, the looped sound
  // and the particles run and the target loses a point of opacity. True at the move that
  // finds the target clean.
  bool rubbed(stage::Node* tool, stage::Node* target, stage::ParticleSystem* particles, const char* sound,
              const stage::Vec2& point);
  // A clean target: the sound stopped, the target at 0, the particles stopped, the
  // completion sound with the cheer `cheer` and the star burst.
  void rubDone(stage::Node* target, stage::ParticleSystem* particles, const char* cheer);
  // While a tool works its target: the looped sound started once for this contact.
  void keepScrubSound(const char* path);
  void stopScrubSound();

  // Phase 3: the torn chair.
  void bringChair();           // the chair button
  void pullSpringOut();        // "tuzorBtn"
  void bringPatchGrid();       // "patchBtn"
  void bringNeedle();          // "needleBtn"
  // "tickBtn" after a patch or a thread: the hall calls the next tool with `animation`.
  void confirmChoice(const char* animation, bool& next);
  void stitch();               // "needle"
  struct Grid {
    const char* imagePrefix;  // "patches/" or "threads/"
    stage::Vec2 target;
    stage::Sprite* receiver;
    bool& tickFlag;
  };
  void chooseFromGrid(const Grid& grid, int cell, const stage::Vec2& point);

  // Phase 4: the picture.
  void bringPicture();
  bool pickUpPencil(const stage::Vec2& point);
  void colour(const stage::Vec2& point);
  void finishLayer(int pencil);
  void releasePencil();
  // The strokes of a colour layer show one after another as its opacity rises.
  static void showStrokes(stage::Node* layer);

  // Phase 5: the pillows.
  void bringPillows();
  void placePillow(int pillow);

  stage::Timeline* hall() const { return getSceneTimeline(); }
  stage::Timeline* indication() const { return getIndicationTimeline(); }
  // A chain link that plays the hall animation `prefix` + n, once or looping.
  StepChain::Call playNumbered(const std::string& prefix, int n, bool looping);

  Steps steps_;

  stage::Node* girl_ = nullptr;
  stage::ParticleSystem* bubbles_ = nullptr;  // "bubble"
  stage::ParticleSystem* dustCloud_ = nullptr;  // "dustparticle"
  stage::Node* panel_ = nullptr;  // "btns"
  std::array<stage::Node*, kPanelButtons> buttons_{};
  std::array<stage::Node*, kPanelButtons> icons_{};  // each button's "item0"
  std::array<stage::Node*, kItems> items_{};
  stage::Node* bin_ = nullptr;  // "basket"
  stage::Sprite* itemDrop_ = nullptr;
  stage::Node* sponge_ = nullptr;
  stage::Node* dust_ = nullptr;
  stage::Node* brush_ = nullptr;
  stage::Node* spider_ = nullptr;
  stage::Node* firstTool_ = nullptr;  // "tuzorBtn"
  stage::Node* patchButton_ = nullptr;
  std::array<stage::Node*, kGridCells> patchCells_{};
  stage::Sprite* chairPatch_ = nullptr;  // "gridChair/patch"
  stage::Node* needleButton_ = nullptr;
  std::array<stage::Node*, kGridCells> threadCells_{};
  stage::Node* needle_ = nullptr;
  stage::Sprite* needleThread_ = nullptr;  // "needle/thread"
  stage::Sprite* flyer_ = nullptr;  // "selecItem"
  stage::Node* tick_ = nullptr;     // "tickBtn"
  std::array<stage::Node*, kPencils> pencils_{};
  std::array<stage::Node*, kPencils> layers_{};  // "scenery/color" + n
  stage::Node* pictureArea_ = nullptr;  // "dummy"
  std::array<stage::Node*, kPillows> pillows_{};
  stage::Timeline* girlTimeline_ = nullptr;  // kept alive by the frame
  stage::Timeline* panelTimeline_ = nullptr;
};
