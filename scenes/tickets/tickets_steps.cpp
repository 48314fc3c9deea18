// tickets_steps.cpp: the steps of mini-game 7, one function per row of its step table:
// what happens at once, then the chain run on the layer, whose last links open the next
// step and point the hand at it.
// Depends on: scenes/tickets/game_play_scene_tickets.h, scenes/frame/step_chain.h,
//        stage_assets (timelines, particles, sprites).
#include <optional>
#include <string>

#include "scenes/tickets/game_play_scene_tickets.h"
#include "stage/particles.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kChooseTickets = "sounds/tickets/choose-tickets.mp3";
constexpr const char* kTicketChosenExpression = "sounds/expressions/4.mp3";
constexpr const char* kPopupCome = "popup-come.mp3";
constexpr const char* kFirstPopupText = "popUp/popUp1.png";
constexpr const char* kFirstPopupVoice = "popUps/1.mp3";
constexpr const char* kSecondPopupText = "popUp/2.png";
constexpr const char* kSecondPopupVoice = "popUps/2.mp3";
constexpr const char* kTicketsFinalVoice = "sounds/tickets/speaking/tickets-final.mp3";
constexpr const char* kConfirmSeatsVoice = "sounds/tickets/speaking/confirm-seats.mp3";
constexpr const char* kSeatsChoose = "sounds/tickets/seats-choose.mp3";
constexpr const char* kSeatExpression = "sounds/expressions/7.mp3";
constexpr const char* kCalculateBillVoice = "sounds/tickets/speaking/calculate-bill.mp3";
constexpr const char* kRemainingBalanceVoice = "sounds/tickets/speaking/remaining-balance.mp3";
constexpr const char* kRemainingMoney = "sounds/tickets/remaining-money.mp3";
constexpr const char* kSeatsIndication = "indication11";
constexpr const char* kNotesIndication = "indication12";
constexpr float kPulseSeconds = 0.3f, kPulseUp = 1.1f, kPulseDown = 1.0f;

// The digit groups (numbered from 1) that each of the first three calculator taps shows.
struct Groups {
  int first, last;
};
constexpr Groups kTypedGroups[] = {{1, 2}, {3, 3}, {4, 5}};
constexpr Groups kSumGroups{1, 5}, kResultGroup{6, 6};
}  // namespace

// 1: the window opens and the girl comes to it; then the tablet with the first film.
void GamePlaySceneTickets::openWindow() {
  root()->play("girlsCome", false);
  StepChain()
      .wait(3.1666f).then(completed())
      .wait(1).then([this] {
        girlAnimations1();
        firstFilm_->setVisible(true);
        root()->play("tabCome", false);
      })
      .wait(1).then(open(steps_.nextArrow)).then(pointHand(kHandAtNextArrow))
      .runOn(this);
}

// 2: the next arrow shows the second film; it stays ready, and the back arrow opens.
void GamePlaySceneTickets::showSecondFilm() {
  playEffect(kSelectionSound, false);
  firstFilm_->setVisible(false);
  secondFilm_->setVisible(true);
  steps_.backArrow = true;
  pointHandAt(kHandAtBackArrow);
}

// 3: the back arrow shows the first film again and the tick comes up, pulsing. A tick
// already pulsing from an earlier back tap starts its pulse afresh rather than twice.
void GamePlaySceneTickets::showFirstFilm() {
  playEffect(kSelectionSound, false);
  hideHand();
  secondFilm_->setVisible(false);
  firstFilm_->setVisible(true);
  tick1_->stopAllActions();
  tick1_->setVisible(true);
  steps_.filmTick = true;
  scaleUpDown(tick1_, kPulseSeconds, kPulseUp, kPulseDown);
}

// 4: the film shown now is the chosen one; the tablet goes and the ticket grid comes.
void GamePlaySceneTickets::confirmFilm() {
  steps_.backArrow = steps_.nextArrow = false;
  tick1_->stopAllActions();
  tick1_->setVisible(false);
  tick1_->setScale(kSeatTickScale);
  StepChain()
      .then(play(root(), "tabGo")).then(completed())
      .wait(1.8f).then(play(root(), "ticketGridCome"))
      .wait(1).then(open(steps_.ticketChoice))
      .runOn(this);
}

StepChain& GamePlaySceneTickets::speak(StepChain& chain, std::optional<stage::Vec2> at, const char* text,
                                       const char* voice) {
  return chain
      .then([this, at, text] {
        if (at) popup_->setPosition(*at);
        popupTimeline_->play("come", false);
        playEffect(kPopupCome, false);
        popupText_->setTexture(text);
      })
      .then(sound(voice))
      .wait(3).then(play(popupTimeline_, "go"))
      .wait(1);
}

// 5: a cell of the grid gives both tickets its picture; the grid goes and the customer
// and the girl speak. No flag guards the cells, so a cell hit again while the popups run
// starts this chain again.
void GamePlaySceneTickets::chooseTicket(int cell) {
  playEffect(kSelectionSound, false);
  steps_.ticketChoice = false;
  disableSceneTouch();
  tick2_->setPosition(cells_[cell]->getPosition());
  tick2_->setVisible(true);
  const std::string image = "tickets/" + std::to_string(cell + 1) + ".png";
  StepChain chain;
  chain
      .then([this, image] {
        for (stage::Sprite* ticket : handedTickets_) ticket->setTexture(image);
      })
      .then(sound(kChooseTickets)).then(sound(kTicketChosenExpression)).then(burst())
      .wait(1).then(play(root(), "ticketGridGo")).then([this] { tick2_->setVisible(false); })
      .wait(1.1f).then([] { enableSceneTouch(); });
  // The first popup comes where the popup is: its set-up place, unless a chain before
  // this one has moved it.
  speak(chain, std::nullopt, kFirstPopupText, kFirstPopupVoice);
  speak(chain, kSecondPopupAt, kSecondPopupText, kSecondPopupVoice)
      .then(open(steps_.ticket1)).then([] { enableSceneTouch(); }).then(pointHand(kHandAtTickets))
      .runOn(this);
}

// 6: the first ticket goes to the customer.
void GamePlaySceneTickets::handOverFirstTicket() {
  StepChain()
      .then(play(root(), "ticketMove1"))
      .wait(1).then(completed())
      .wait(1).then(open(steps_.ticket2)).then(pointHand(kHandAtTickets))
      .runOn(this);
}

// 7: the second ticket goes too; the seating plan comes.
void GamePlaySceneTickets::handOverSecondTicket() {
  StepChain()
      .then(sound(kTicketsFinalVoice)).then(play(root(), "ticketMove2"))
      .wait(1).then(completed())
      .wait(1).then(play(root(), "chairScreeencome"))
      .wait(1).then(sound(kConfirmSeatsVoice)).then(loop(indication(), kSeatsIndication))
      .then(open(steps_.firstSeat))
      .runOn(this);
}

// 8: the first seat gets the tick.
void GamePlaySceneTickets::bookFirstSeat(int seat) {
  indication()->gotoFrameAndPause(0);
  tick1_->setPosition(seats_[seat]->getPosition());
  tick1_->setVisible(true);
  StepChain()
      .then(sound(kSeatsChoose)).then(sound(kSeatExpression)).then(burst())
      .wait(1).then(loop(indication(), kSeatsIndication)).then(open(steps_.secondSeat))
      .runOn(this);
}

// 9: the second seat, which may be the first one again; the plan goes, the calculator comes.
void GamePlaySceneTickets::bookSecondSeat(int seat) {
  indication()->gotoFrameAndPause(0);
  tick2_->setPosition(seats_[seat]->getPosition());
  tick2_->setVisible(true);
  StepChain()
      .then(sound(kCompletionSound)).then(sound(kSeatExpression)).then(burst())
      .wait(1).then(play(root(), "chairScreeenGo")).then([this] {
        tick1_->setVisible(false);
        tick2_->setVisible(false);
      })
      .wait(1).then(play(root(), "calScreenCome"))
      .wait(1).then(open(steps_.calculator[0])).then(pointHand(kHandAtCalculator[0]))
      .then(sound(kCalculateBillVoice))
      .runOn(this);
}

void GamePlaySceneTickets::showDigitGroups(int first, int last, bool visible) {
  for (int group = first; group <= last; ++group) digitGroups_[group - 1]->setVisible(visible);
}

// 10, taps 1 to 3 (0-based `tap`): the next digits appear; a second later the next tap is
// expected. A tap in that second finds no flag and does nothing.
void GamePlaySceneTickets::typeOnCalculator(int tap) {
  showDigitGroups(kTypedGroups[tap].first, kTypedGroups[tap].last, true);
  StepChain()
      .wait(1).then(sound(kCompletionSound)).then(restart(digitBurst_))
      .then(open(steps_.calculator[tap + 1])).then(pointHand(kHandAtCalculator[tap + 1]))
      .runOn(this);
}

// 10, tap 4: the sum gives way to the result; the calculator goes, the cash machine comes.
void GamePlaySceneTickets::showBill() {
  showDigitGroups(kSumGroups.first, kSumGroups.last, false);
  showDigitGroups(kResultGroup.first, kResultGroup.last, true);
  StepChain()
      .then(sound(kCompletionSound)).then(restart(digitBurst_))
      .wait(1).then(play(root(), "calScreenGo"))
      .wait(1).then(play(root(), "machineCome"))
      .wait(1.7f).then(loop(indication(), kNotesIndication)).then(open(steps_.note1))
      .runOn(this);
}

// 11: the first banknote goes into the machine.
void GamePlaySceneTickets::takeFirstNote() {
  indication()->gotoFrameAndPause(0);
  StepChain()
      .then(play(root(), "moneyMove1"))
      .wait(1).then(completed())
      .wait(1).then(loop(indication(), kNotesIndication)).then(open(steps_.note2))
      .runOn(this);
}

// 12: the second banknote; the hand points at the machine.
void GamePlaySceneTickets::takeSecondNote() {
  indication()->gotoFrameAndPause(0);
  StepChain()
      .then(play(root(), "moneyMove2"))
      .wait(1).then(completed())
      .wait(1).then(open(steps_.machine)).then(pointHand(kHandAtMachine))
      .runOn(this);
}

// 13: the change comes out of the machine; the level-complete popup follows.
void GamePlaySceneTickets::giveChange() {
  indication()->gotoFrameAndPause(0);
  StepChain()
      .then(sound(kRemainingBalanceVoice)).then(play(root(), "moneyReturn")).then(sound(kRemainingMoney))
      .wait(2).then(completed())
      .wait(1).wait(1).then([this] { finale(); })
      .runOn(this);
}
