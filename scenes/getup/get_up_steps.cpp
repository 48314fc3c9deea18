// get_up_steps.cpp: the tap steps of mini-game 1, one function per row of its step table:
// what happens at once, then the chain run on the layer, whose last link opens the next
// step.
// Depends on: scenes/getup/game_play_scene_get_up.h, scenes/frame/step_chain.h,
//        stage_assets (timelines, particles).
#include "scenes/getup/game_play_scene_get_up.h"
#include "stage/particles.h"
#include "stage/timeline.h"

namespace {
constexpr const char* kPasteApply = "sounds/sleep/paste-apply.mp3";
constexpr const char* kBrushTeethVoice = "sounds/getUp/speaking/brush-teeths.mp3";
constexpr const char* kGuggling = "sounds/sleep/water-guggling.mp3";
constexpr const char* kKnife = "sounds/getUp/knife.mp3";
constexpr const char* kEat = "sounds/getUp/eat.mp3";
constexpr const char* kDeliciousVoice = "sounds/getUp/speaking/salad-delicious.mp3";
constexpr const char* kPerfumeVoice = "sounds/getUp/speaking/perfume.mp3";
constexpr const char* kSpray = "sounds/getUp/spray.mp3";
constexpr const char* kHappyExpression = "sounds/expressions/2.mp3";
constexpr const char* kSugar = "sounds/getUp/suger-dropping.mp3";
constexpr const char* kDrinking = "sounds/getUp/drinking.mp3";
}  // namespace

// 1: the blanket goes, the girl gets up, the bar of buttons comes in.
void GamePlaySceneGetUp::wakeUp() {
  indication()->gotoFrameAndPause(0);
  root()->play("girGetup", false);
  StepChain()
      .wait(2.333f).then(burst()).then(expression()).then(sound(kCompletionSound))
      .wait(1).then(play(barTimeline_, "btnsCome"))
      .wait(1).then(loop(barTimeline_, "btnAni1")).then(open(steps_.button0))
      .runOn(this);
}

// 2: the toothbrush shows itself.
void GamePlaySceneGetUp::showBrush() {
  barTimeline_->gotoFrameAndPause(kBarRestFrame);
  root()->play("brushAni1", true);
  steps_.brushPick = true;
}

// 3: the brush is laid down for the paste.
void GamePlaySceneGetUp::placeBrush() {
  root()->play("brushPlace", false);
  StepChain().wait(1).then(loop(root(), "pasteAni")).then(open(steps_.paste)).runOn(this);
}

// 4: paste on the brush; the teeth show their dirt.
void GamePlaySceneGetUp::dropPaste() {
  root()->play("paasteDrop", false);
  StepChain()
      .then(sound(kPasteApply))
      .wait(2.666f).then(burst()).then(sound(kCompletionSound))
      .wait(1).then(play(girlTimeline_, "breathing1")).then([this] { dirt_->setVisible(true); })
      .then([this] {
        root()->play("brushAni", true);
        steps_.brushing = true;
      })
      .then(sound(kBrushTeethVoice))
      .runOn(this);
}

// 6: rinsing with the cup.
void GamePlaySceneGetUp::rinse() {
  root()->play("cupMove", false);
  StepChain()
      .wait(3.333f).then(play(girlTimeline_, "guggle")).then(sound(kGuggling))
      .wait(2.333f).then(restart(waterSplash_))
      .wait(1).then(loop(girlTimeline_, "breathing")).then(burst()).then(sound(kCompletionSound))
      .wait(1).then(loop(barTimeline_, "btnAni2")).then(open(steps_.comb))
      .runOn(this);
}

// 8: cutting the cucumber.
void GamePlaySceneGetUp::cutCucumber() {
  StepChain()
      .then(loopSound(kKnife)).then(play(root(), "cut1"))
      .wait(6).then(stopEffects())
      .wait(1).then(completed())
      .wait(0.8f).then(play(root(), "tomatoCome"))
      .wait(1).then(loop(root(), "knifeAni2")).then(open(steps_.knife2))
      .runOn(this);
}

// 9: cutting the tomato; the board goes away.
void GamePlaySceneGetUp::cutTomato() {
  StepChain()
      .then(loopSound(kKnife)).then(play(root(), "cut2"))
      .wait(3).then(stopEffects())
      .wait(0.83333f).then(completed())
      .wait(0.8f).then(play(root(), "saladScreenScreengo"))
      .wait(1).then(loop(barTimeline_, "btnAni3")).then(open(steps_.button2))
      .runOn(this);
}

// 10: the salad bowl comes.
void GamePlaySceneGetUp::bringSalad() {
  barTimeline_->gotoFrameAndPause(kBarRestFrame);
  root()->play("bowlCome", false);
  StepChain().wait(1).wait(0.3f).then(loop(root(), "spoonAni1")).then(open(steps_.spoon1)).runOn(this);
}

// 11: the first spoonful.
void GamePlaySceneGetUp::eatFirstSpoon() {
  root()->play("eat1", false);
  StepChain()
      .wait(1.83333f).then(sound(kEat)).then(play(girlTimeline_, "eat"))
      .wait(3.3333f).then(sound(kDeliciousVoice)).then(loop(girlTimeline_, "breathing"))
      .wait(0.9f).then(loop(root(), "spoonAni2")).then(open(steps_.spoon2))
      .runOn(this);
}

// 12: the second spoonful; the table goes and the perfume button calls.
void GamePlaySceneGetUp::eatSecondSpoon() {
  root()->play("eat2", false);
  StepChain()
      .wait(1.83333f).then(sound(kEat)).then(play(girlTimeline_, "eat"))
      .wait(3.3333f).then(sound(kDeliciousVoice)).then(loop(girlTimeline_, "breathing"))
      .then(play(girlTimeline_, "ani1")).then(expression())
      .wait(3.3333f).then(loop(girlTimeline_, "breathing")).then(play(root(), "saladTableGo"))
      .wait(1).then([this] {
        barTimeline_->play("btnAni4", true);
        steps_.perfume = true;
      })
      .then(sound(kPerfumeVoice))
      .runOn(this);
}

// 13: the perfume.
void GamePlaySceneGetUp::putOnPerfume() {
  barTimeline_->gotoFrameAndPause(kBarRestFrame);
  StepChain()
      .then(loopSound(kSpray)).then(play(root(), "perfumeMove"))
      .wait(5.3333f).then(stopEffects()).then(expression())
      .then([this] {
        playEffect(kSelectionSound, false);
        restartStarBurst();
      })
      .wait(0.8f).then(play(girlTimeline_, "ani1")).then(sound(kHappyExpression))
      .wait(3.3333f).then(loop(girlTimeline_, "breathing")).then(loop(barTimeline_, "btnAni5"))
      .then(open(steps_.button4))
      .runOn(this);
}

// 14: the juice comes.
void GamePlaySceneGetUp::bringJuice() {
  barTimeline_->gotoFrameAndPause(0);
  root()->play("juiceScreenCome", false);
  StepChain().wait(1).wait(0.3f).then(loop(root(), "spoonAni3")).then(open(steps_.sugarSpoon)).runOn(this);
}

// 15: sugar into the juice.
void GamePlaySceneGetUp::addSugar() {
  barTimeline_->gotoFrameAndPause(0);
  root()->play("spoonMove3", false);
  StepChain()
      .wait(2).then(sound(kSugar))
      .wait(0.5f).wait(1).then(loop(root(), "glassAni")).then(open(steps_.glass))
      .runOn(this);
}

// 16: the girl drinks; the level-complete popup follows.
void GamePlaySceneGetUp::drinkJuice() {
  root()->play("drink", false);
  StepChain()
      .wait(0.83333f).then(sound(kDrinking)).then(play(girlTimeline_, "eat"))
      .wait(3.3333f).then(loop(girlTimeline_, "breathing")).then(play(girlTimeline_, "ani1")).then(expression())
      .wait(3.3333f).then(loop(girlTimeline_, "breathing"))
      .wait(1).then([this] { finale(); })
      .runOn(this);
}
