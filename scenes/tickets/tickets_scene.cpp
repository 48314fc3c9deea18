// tickets_scene.cpp: mini-game 7's set-up, intro, the customers' idle loop and the order in
// which a touch is offered to its steps.
// Depends on: scenes/tickets/game_play_scene_tickets.h, stage_assets (timelines,
//        particles, sprites).
#include <string>

#include "scenes/tickets/game_play_scene_tickets.h"
#include "stage/particles.h"
#include "stage/timeline.h"

namespace {
std::string numbered(const char* prefix, size_t index) { return prefix + std::to_string(index + 1); }
}  // namespace

void GamePlaySceneTickets::setUpScene() {
  girl_ = sceneNode("girl1");
  customers_ = {sceneNode("customer1"), sceneNode("customer2")};
  car_ = sceneNode("car");
  pic_ = sceneNode("pic");
  popup_ = sceneNode("popUp");
  popupText_ = sceneSprite("popUp/popUp/text");
  door_ = sceneNode("doorDummy");
  tablet_ = sceneNode("tab");
  firstFilm_ = sceneNode("tab/movie1");
  secondFilm_ = sceneNode("tab/movie2");
  nextArrow_ = sceneNode("dummyNext");
  backArrow_ = sceneNode("dummyBack");
  tick1_ = sceneNode("tick1");
  tick2_ = sceneNode("tick2");
  for (size_t k = 0; k < cells_.size(); ++k) cells_[k] = sceneNode(numbered("ticket", k));
  for (size_t k = 0; k < handedTickets_.size(); ++k) handedTickets_[k] = sceneSprite(numbered("ticketSelec", k));
  for (size_t k = 0; k < seats_.size(); ++k) seats_[k] = sceneNode(numbered("dummyChair", k));
  calculator_ = sceneNode("calculatorDummy");
  for (size_t k = 0; k < digitGroups_.size(); ++k) digitGroups_[k] = sceneNode(numbered(" calculatorScreen/digit", k));
  notes_ = {sceneNode("money1"), sceneNode("money2")};
  machine_ = sceneNode("machine1");
  digitBurst_ = sceneParticles("digitExp");
  digitBurst_->stopSystem();

  girlTimeline_ = runTimelineOn(girl_, "cashierForTicket.csb");
  customerTimelines_ = {runTimelineOn(customers_[0], "customer1ForTicket.csb"),
                        runTimelineOn(customers_[1], "customer2ForTicket.csb")};
  carTimeline_ = runTimelineOn(car_, "car.csb");
  picTimeline_ = runTimelineOn(pic_, "pic.csb");
  popupTimeline_ = runTimelineOn(popup_, "popUp.csb");
  popup_->setPosition(kFirstPopupAt);

  startPoster(firstFilm_, kFirstFilmFrames, "movie1/");
  startPoster(secondFilm_, kSecondFilmFrames, "movie2/");
  for (stage::Node* tick : {tick1_, tick2_}) {
    tick->setVisible(false);
    tick->setLocalZOrder(kTickZ);
  }
}

void GamePlaySceneTickets::startPoster(stage::Node* poster, int frames, const char* prefix) {
  poster->setVisible(false);
  if (auto* sprite = dynamic_cast<stage::Sprite*>(poster)) {
    playAnimation(sprite, frames, prefix, kPosterFrameSeconds, -1, false);
  }
}

// After the frame's 3 s and the start voice.
void GamePlaySceneTickets::onIntro() {
  girlTimeline_->play("breathing", true);
  for (stage::Timeline* customer : customerTimelines_) customer->play("breathing", true);
  carTimeline_->play("carAni", true);
  picTimeline_->play("picAni", true);
  steps_.door = true;
  pointHandAt(kHandAtDoor);
}

void GamePlaySceneTickets::girlAnimations1() {
  stage::Timeline* first = customerTimelines_[0];
  stage::Timeline* second = customerTimelines_[1];
  constexpr float kTurn = 3.333333f;
  StepChain()
      .then(play(first, "breathing")).then(play(second, "ani3"))
      .wait(kTurn).then(play(first, "ani3")).then(play(second, "breathing"))
      .wait(kTurn)
      .repeatForeverOn(this);
}

bool GamePlaySceneTickets::tapped(bool& flag, const stage::Node* node, const stage::Vec2& point,
                                  const char* sound, Hand hand) {
  if (!flag || !hits(node, point)) return false;
  playEffect(sound, false);
  flag = false;
  if (hand == Hand::Hide) hideHand();
  return true;
}

template <size_t N>
int GamePlaySceneTickets::hitIndex(const std::array<stage::Node*, N>& nodes, const stage::Vec2& point) {
  for (size_t k = 0; k < N; ++k) {
    if (hits(nodes[k], point)) return int(k);
  }
  return -1;
}

// Each flag is set only by the chain of the step before it, so a touch starts one step.
// The tablet's arrows keep their flags until the film is ticked. The ticket cells have no
// flag: a cell hit whenever its box is under the finger chooses again (in the scene file
// the grid is on the screen only while the choice is open).
void GamePlaySceneTickets::onStepsTouchBegan(StepTouch& touch) {
  const stage::Vec2 p = touch.point;
  if (tapped(steps_.door, door_, p)) return openWindow();
  if (steps_.nextArrow && hits(nextArrow_, p)) return showSecondFilm();
  if (steps_.backArrow && hits(backArrow_, p)) return showFirstFilm();
  if (tapped(steps_.filmTick, tick1_, p, kChooseFilmSound)) return confirmFilm();
  if (const int cell = hitIndex(cells_, p); cell >= 0) return chooseTicket(cell);
  if (tapped(steps_.ticket1, handedTickets_[0], p)) return handOverFirstTicket();
  if (tapped(steps_.ticket2, handedTickets_[1], p)) return handOverSecondTicket();
  if (const int seat = hitIndex(seats_, p); seat >= 0) {
    if (tapped(steps_.firstSeat, seats_[seat], p, kSelectionSound, Hand::Keep)) return bookFirstSeat(seat);
    if (tapped(steps_.secondSeat, seats_[seat], p, kSelectionSound, Hand::Keep)) return bookSecondSeat(seat);
  }
  for (int tap = 0; tap < kCalculatorTaps; ++tap) {
    if (tapped(steps_.calculator[tap], calculator_, p, kCalculatorSounds[tap])) {
      return tap + 1 < kCalculatorTaps ? typeOnCalculator(tap) : showBill();
    }
  }
  if (tapped(steps_.note1, notes_[0], p, kSelectionSound, Hand::Keep)) return takeFirstNote();
  if (tapped(steps_.note2, notes_[1], p, kSelectionSound, Hand::Keep)) return takeSecondNote();
  if (tapped(steps_.machine, machine_, p)) return giveChange();
}
