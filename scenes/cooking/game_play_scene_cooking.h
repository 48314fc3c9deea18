// game_play_scene_cooking.h: mini-game 6, the snack counter.
// Holds: GamePlaySceneCooking — on the code-built frame, the girl makes popcorn and cotton
//        candy, serves a first customer cotton candy, a burger and a juice, takes a card
//        payment, serves a second customer three items, takes a second card payment and
//        puts three lots of cash into the tray: seventeen taps in a fixed order, each armed
//        by the chain of the one before it. After the last one the level-complete popup for
//        scene 6 takes over. The scene's own hand "handNew1" shakes from the start, shows
//        again after the first tap and goes at the second.
// The scene files: "cooking.csb" (the counter and its timeline), "cookingGirl.csb",
//        "cookingCustomer.csb", "cookingCustomer2.csb", "cookingClock.csb" and
//        "cookingCash.csb" (the cash tray, whose timeline is the cash timeline).
// Depends on: scenes/frame/mini_game_frame.h.
#pragma once
#include "scenes/frame/mini_game_frame.h"

class GamePlaySceneCooking : public MiniGameFrame {
 public:
  KESTRAWIN_PHYSICS_WORLD_FACTORIES(GamePlaySceneCooking)

  static constexpr int kSceneNumber = 6;

  // One flag per step, named by the node its tap hits; set while that tap is awaited.
  // "scannerRect" and "cardRect" serve two steps each, so they have two flags each.
  struct Steps {
    bool popcornBox = false, popcornMachine = false, candyBox = false, candyStick = false;
    bool customerCandy = false, customerBurger = false, customerJuice = false;
    bool firstScan = false, firstCard = false;
    bool gola = false, burger2 = false, juice2 = false;
    bool secondScan = false, secondCard = false;
    bool cash0 = false, cash1 = false, cash2 = false;
  };

  // Where the cash tray rests while its cells are tapped, and where it goes at the end.
  static constexpr stage::Vec2 kTrayIn{0, 0};
  static constexpr stage::Vec2 kTrayAway{0, -770};

  // For tests and the scenario runner.
  const Steps& steps() const { return steps_; }
  stage::Timeline* cashTimeline() const { return cashTimeline_; }
  stage::Timeline* girlTimeline() const { return girlTimeline_; }

 protected:
  int sceneNumber() const override { return kSceneNumber; }
  void resetSteps() override { steps_ = {}; }
  int openStep() const override {
    const Steps& s = steps_;
    return firstOpen({s.popcornBox, s.popcornMachine, s.candyBox, s.candyStick, s.customerCandy, s.customerBurger,
                      s.customerJuice, s.firstScan, s.firstCard, s.gola, s.burger2, s.juice2, s.secondScan,
                      s.secondCard, s.cash0, s.cash1, s.cash2});
  }
  void setUpScene() override;
  void onIntro() override;
  void onStepsTouchBegan(StepTouch& touch) override;

 private:
  // A tap on `node` while `flag` is set clears the flag.
  static bool tapped(bool& flag, const stage::Node* node, const stage::Vec2& point);
  // Done: the step's sounds stopped, the completion sound and the star burst.
  StepChain::Call done();

  // The steps, numbered as the game plays them, with the node each one's tap hits.
  void pourPopcornKernels();  // 1 "boxRect"
  void makePopcorn();         // 2 "rect1"
  void pourCandySugar();      // 3 "candyBoxRect"
  void spinCottonCandy();     // 4 "rect2"
  void serveCottonCandy();    // 5 "cutomerCandyRect"
  void serveBurger();         // 6 "cutomerBurgerRect"
  void serveJuice();          // 7 "cutomerJuiceRect"
  void scanFirstOrder();      // 8 "scannerRect"
  void payFirstByCard();      // 9 "cardRect"
  void servePopcorn();        // 10 "gola2"
  void serveSecondBurger();   // 11 "burger2"
  void serveSecondJuice();    // 12 "juice2"
  void scanSecondOrder();     // 13 "scannerRect"
  void paySecondByCard();     // 14 "cardRect"
  void countFirstNote();      // 15 "cookingCash/cash0"
  void countSecondNote();     // 16 "cookingCash/cash1"
  void countCoins();          // 17 "cookingCash/cash2"
  // 15 to 17: the cell's animation into the tray; `next` runs after the pause that follows.
  void countCash(const char* animation, StepChain::Call next);
  // The end: the tray goes down and the popup comes.
  void finish();

  stage::Timeline* counter() const { return getSceneTimeline(); }

  Steps steps_;

  stage::Node* popcornBox_ = nullptr;      // "boxRect"
  stage::Node* popcornMachine_ = nullptr;  // "rect1"
  stage::Node* candyBox_ = nullptr;        // "candyBoxRect"
  stage::Node* candyStick_ = nullptr;      // "rect2"
  stage::Node* customerCandy_ = nullptr;   // "cutomerCandyRect"
  stage::Node* customerBurger_ = nullptr;  // "cutomerBurgerRect"
  stage::Node* customerJuice_ = nullptr;   // "cutomerJuiceRect"
  stage::Node* scanner_ = nullptr;         // "scannerRect"
  stage::Node* card_ = nullptr;            // "cardRect"
  stage::Node* gola_ = nullptr;            // "gola2"
  stage::Node* burger2_ = nullptr;
  stage::Node* juice2_ = nullptr;
  stage::Node* cashTray_ = nullptr;  // "cookingCash"
  stage::Node* cash_[3] = {};        // its "cash0", "cash1", "cash2"
  stage::Timeline* cashTimeline_ = nullptr;  // kept alive by the frame
  stage::Timeline* girlTimeline_ = nullptr;
};
