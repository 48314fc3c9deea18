// game_play_scene_eating.h: mini-game 9, snacks during the film.
// Holds: GamePlaySceneEating — on the scene-file frame, two customers sit in the cinema
//        hall; the girl starts the film from the tablet, then serves ten snacks one at a
//        time: the speech popup shows the snack a customer wants, the child drags it from
//        the tray onto that customer (the drop is decided while the finger moves over the
//        customer's drop area) and the customer eats it. Snack 1 goes to customer 1,
//        snack 2 to customer 2, and so on in turn. After the tenth the level-complete popup
//        for scene 9 takes over.
// The scene files: "cinema.csb" (the hall, the tray and the snacks, and the "eat" + n
//        animations of its timeline), "customer1ForCinema.csb" and "customer2ForCinema.csb"
//        (the customers), "projector.csb", "popUpEat.csb" (the speech popup).
// Depends on: scenes/frame/mini_game_frame.h.
#pragma once
#include <array>
#include <string>

#include "scenes/frame/mini_game_frame.h"

class GamePlaySceneEating : public MiniGameFrame {
 public:
  KESTRAWIN_PHYSICS_WORLD_FACTORIES(GamePlaySceneEating)

  static constexpr int kSceneNumber = 9;
  static constexpr int kSnackCount = 10;  // "item" + 1 … 10, dropped on "dummy" + 0 … 9

  // The snacks' flags by index (snack n is index n - 1): ready while it may be picked up
  // (from its request until it is eaten), dragging while the finger holds it.
  struct Steps {
    bool tablet = false;
    std::array<bool, kSnackCount> ready{}, dragging{};
    int current = 0;  // the index of the snack last picked up
  };

  // Where each snack lies on the tray, in the layer's space; snacks 7 and 10 share a place.
  static constexpr std::array<stage::Vec2, kSnackCount> kSnackHome = {{
      {572.43f, 174.11f}, {343.83f, 160.28f}, {490.05f, 113.19f}, {526.14f, 121.7f}, {250.44f, 122.71f},
      {175.86f, 177.92f}, {74.86f, 137.69f}, {617.19f, 172.42f}, {373, 159.86f}, {74.86f, 137.69f}}};
  // The speech popup above customer 1 (even requests) and customer 2 (odd requests).
  static constexpr stage::Vec2 kPopupAboveCustomer1{95, 449};
  static constexpr stage::Vec2 kPopupAboveCustomer2{362, 418};
  static constexpr stage::Vec2 kHandAtTablet{887, 232};
  static constexpr float kReturnSeconds = 0.2f;

  // Request r asks for snack r + 1.
  static stage::Vec2 popupPosition(int request) {
    return request % 2 == 0 ? kPopupAboveCustomer1 : kPopupAboveCustomer2;
  }
  // The customer (1 or 2) who eats snack n (1 … 10).
  static int customerFor(int snack) { return snack % 2 == 1 ? 1 : 2; }

  // For tests and the scenario runner.
  const Steps& steps() const { return steps_; }
  stage::Timeline* customerTimeline(int customer) const { return customerTimelines_[customer == 1 ? 0 : 1]; }
  stage::Timeline* projectorTimeline() const { return projectorTimeline_; }
  stage::Timeline* popupTimeline() const { return popupTimeline_; }

 protected:
  int sceneNumber() const override { return kSceneNumber; }
  void resetSteps() override { steps_ = {}; }
  int openStep() const override {
    const auto& r = steps_.ready;
    return firstOpen({steps_.tablet, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9]});
  }
  void setUpScene() override;
  void onIntro() override;
  void onStepsTouchBegan(StepTouch& touch) override;
  void onStepsTouchMoved(const stage::Vec2& point) override;
  void onStepsTouchEnded(const stage::Vec2& point) override;

 private:
  void startFilm();                  // "tab"
  void pickUp(int index);            // "item" + (index + 1)
  void drag(const stage::Vec2& point);
  void serve(int index);             // dropped on "dummy" + index: the customer eats it
  void sendHome(int index);          // let go elsewhere: back to the tray

  // The popup asks for snack `index` + 1; 1.5 s later its indication runs and it is ready.
  StepChain& request(StepChain& chain, int index);
  StepChain::Call showWanted(int index);
  StepChain::Call loopIndication(int index);

  stage::Timeline* root() const { return getSceneTimeline(); }
  stage::Timeline* indication() const { return getIndicationTimeline(); }

  Steps steps_;

  std::array<stage::Node*, 2> customers_{};
  std::array<stage::Timeline*, 2> customerTimelines_{};  // kept alive by the frame
  stage::Node* projector_ = nullptr;
  stage::Timeline* projectorTimeline_ = nullptr;
  stage::Node* popup_ = nullptr;  // the outer "popUp", placed above the asking customer
  stage::Timeline* popupTimeline_ = nullptr;
  stage::Sprite* wanted_ = nullptr;  // "popUp/popUp/text"
  stage::Node* tablet_ = nullptr;
  stage::Sprite* movie_ = nullptr;
  std::array<stage::Node*, kSnackCount> snacks_{};
  std::array<stage::Node*, kSnackCount> dropAreas_{};
};
