// game_play_scene_tickets.h: mini-game 7, the ticket counter.
// Holds: GamePlaySceneTickets — on the scene-file frame, the girl opens the ticket window,
//        the customer picks a film on the tablet (next and back arrows, then the tick),
//        a ticket is picked from the grid, two tickets are handed over, two seats are
//        booked on the seating plan, the bill is worked out in four calculator taps, two
//        banknotes go into the cash machine and the change comes back. Every step is a tap
//        guided by the frame's hand pointer or the indication; after the change the
//        level-complete popup for scene 7 takes over. The scene does no arithmetic: the
//        prices, digits, notes and change are pictures of the scene file shown in order.
// The scene files: "tickets.csb" (the counter and its timeline), "cashierForTicket.csb"
//        (the girl), "customer1ForTicket.csb", "customer2ForTicket.csb", "car.csb",
//        "pic.csb", "popUp.csb" (the speech popup).
// Depends on: scenes/frame/mini_game_frame.h.
#pragma once
#include <array>
#include <optional>

#include "scenes/frame/mini_game_frame.h"

class GamePlaySceneTickets : public MiniGameFrame {
 public:
  KESTRAWIN_PHYSICS_WORLD_FACTORIES(GamePlaySceneTickets)

  static constexpr int kSceneNumber = 7;
  static constexpr int kTicketCells = 6, kSeats = 4, kCalculatorTaps = 4, kDigitGroups = 6;

  // One flag per step that waits for a tap. The tablet's two arrows stay ready until the
  // film is ticked; the ticket cells have no flag of their own.
  struct Steps {
    bool door = false, nextArrow = false, backArrow = false, filmTick = false;
    bool ticket1 = false, ticket2 = false, firstSeat = false, secondSeat = false;
    std::array<bool, kCalculatorTaps> calculator{};
    bool note1 = false, note2 = false, machine = false;
    bool ticketChoice = false;  // the ticket grid waits for a first choice (the guide's step)
  };

  // Where the hand pointer points, in the layer's space.
  static constexpr stage::Vec2 kHandAtDoor{864, 541};
  static constexpr stage::Vec2 kHandAtNextArrow{928, 274};
  static constexpr stage::Vec2 kHandAtBackArrow{510, 286};
  static constexpr stage::Vec2 kHandAtTickets{110, 209};
  static constexpr std::array<stage::Vec2, kCalculatorTaps> kHandAtCalculator{
      {{713, 206}, {818, 190}, {748, 129}, {709, 171}}};
  static constexpr stage::Vec2 kHandAtMachine{730, 231};

  // The speech popup's two places, and the tick's size once it marks seats.
  static constexpr stage::Vec2 kFirstPopupAt{537.96f, 431.24f};
  static constexpr stage::Vec2 kSecondPopupAt{977, 407};
  static constexpr float kSeatTickScale = 0.68f;
  static constexpr int kTickZ = 1;
  // The film posters' frame animations: 34 and 13 frames of 0.3 s, for ever.
  static constexpr int kFirstFilmFrames = 34, kSecondFilmFrames = 13;
  static constexpr float kPosterFrameSeconds = 0.3f;

  // The taps that sound other than the selection click.
  static constexpr const char* kChooseFilmSound = "sounds/tickets/choose-film.mp3";
  static constexpr std::array<const char*, kCalculatorTaps> kCalculatorSounds{
      "sounds/tickets/calculator-use.mp3", kSelectionSound, kSelectionSound, kSelectionSound};

  // For tests and the scenario runner.
  const Steps& steps() const { return steps_; }
  stage::Timeline* girlTimeline() const { return girlTimeline_; }
  stage::Timeline* customerTimeline(int n) const { return customerTimelines_[n - 1]; }
  stage::Timeline* popupTimeline() const { return popupTimeline_; }

 protected:
  int sceneNumber() const override { return kSceneNumber; }
  void resetSteps() override { steps_ = {}; }
  // The arrows stay ready until the film is ticked: the tick, then the back arrow, then
  // the next arrow is the step that waits.
  int openStep() const override {
    const Steps& s = steps_;
    if (s.door) return 0;
    if (s.filmTick) return 3;
    if (s.backArrow) return 2;
    if (s.nextArrow) return 1;
    const int later = firstOpen({s.ticketChoice, s.ticket1, s.ticket2, s.firstSeat, s.secondSeat, s.calculator[0],
                                 s.calculator[1], s.calculator[2], s.calculator[3], s.note1, s.note2, s.machine});
    return later < 0 ? -1 : 4 + later;
  }
  void setUpScene() override;
  void onIntro() override;
  void onStepsTouchBegan(StepTouch& touch) override;

 private:
  // A tap on `node` while `flag` is set: `sound` once, the flag cleared and, unless the
  // step leaves it alone, the hand hidden.
  enum class Hand { Hide, Keep };
  bool tapped(bool& flag, const stage::Node* node, const stage::Vec2& point,
              const char* sound = kSelectionSound, Hand hand = Hand::Hide);
  // The cell, seat or ticket whose box holds the point, or -1.
  template <size_t N>
  static int hitIndex(const std::array<stage::Node*, N>& nodes, const stage::Vec2& point);

  // The customers' idle loop: one breathes while the other moves, every 3.33 s.
  void girlAnimations1();

  // The steps, numbered as the game plays them.
  void openWindow();                // 1 "doorDummy"
  void showSecondFilm();            // 2 "dummyNext"
  void showFirstFilm();             // 3 "dummyBack"
  void confirmFilm();               // 4 "tick1"
  void chooseTicket(int cell);      // 5 "ticket" + k
  void handOverFirstTicket();       // 6 "ticketSelec1"
  void handOverSecondTicket();      // 7 "ticketSelec2"
  void bookFirstSeat(int seat);     // 8 "dummyChair" + k
  void bookSecondSeat(int seat);    // 9 "dummyChair" + k
  void typeOnCalculator(int tap);   // 10, taps 1 to 3 "calculatorDummy"
  void showBill();                  // 10, tap 4
  void takeFirstNote();             // 11 "money1"
  void takeSecondNote();            // 12 "money2"
  void giveChange();                // 13 "machine1"

  // Appends a speech popup to `chain`: moved to `at` (if given), it comes with `text` and
  // `voice`, stays 3 s and goes in 1 s.
  StepChain& speak(StepChain& chain, std::optional<stage::Vec2> at, const char* text, const char* voice);
  // Shows or hides the digit groups `first` to `last` (numbered from 1).
  void showDigitGroups(int first, int last, bool visible);
  void startPoster(stage::Node* poster, int frames, const char* prefix);

  stage::Timeline* root() const { return getSceneTimeline(); }
  stage::Timeline* indication() const { return getIndicationTimeline(); }

  Steps steps_;

  stage::Node* girl_ = nullptr;  // "girl1"
  std::array<stage::Node*, 2> customers_{};
  stage::Node* car_ = nullptr;
  stage::Node* pic_ = nullptr;
  stage::Node* popup_ = nullptr;      // "popUp", the popup timeline runs on it
  stage::Sprite* popupText_ = nullptr;  // "popUp/popUp/text"
  stage::Node* door_ = nullptr;       // "doorDummy"
  stage::Node* tablet_ = nullptr;     // "tab"
  stage::Node* firstFilm_ = nullptr;  // "tab/movie1"
  stage::Node* secondFilm_ = nullptr; // "tab/movie2"
  stage::Node* nextArrow_ = nullptr;  // "dummyNext"
  stage::Node* backArrow_ = nullptr;  // "dummyBack"
  stage::Node* tick1_ = nullptr;
  stage::Node* tick2_ = nullptr;
  std::array<stage::Node*, kTicketCells> cells_{};        // "ticket" + k
  std::array<stage::Sprite*, 2> handedTickets_{};         // "ticketSelec1", "ticketSelec2"
  std::array<stage::Node*, kSeats> seats_{};              // "dummyChair" + k
  stage::Node* calculator_ = nullptr;                     // "calculatorDummy"
  std::array<stage::Node*, kDigitGroups> digitGroups_{};  // " calculatorScreen/digit" + k
  std::array<stage::Node*, 2> notes_{};                   // "money1", "money2"
  stage::Node* machine_ = nullptr;                        // "machine1"
  stage::ParticleSystem* digitBurst_ = nullptr;           // "digitExp"
  stage::Timeline* girlTimeline_ = nullptr;  // kept alive by the frame
  std::array<stage::Timeline*, 2> customerTimelines_{};
  stage::Timeline* carTimeline_ = nullptr;
  stage::Timeline* picTimeline_ = nullptr;
  stage::Timeline* popupTimeline_ = nullptr;
};
