// hair_style_scene.cpp: mini-game 4's set-up, intro and the order in which a touch is
// offered to its steps.
// Depends on: scenes/hairstyle/game_play_scene_hair_style.h, stage_assets (timelines).
#include <string>

#include "scenes/hairstyle/game_play_scene_hair_style.h"
#include "stage/timeline.h"

namespace {
// Parent path for the parts that sit under the hair bone; setUpScene appends the part's name to
// it. The back hair hangs from the centre bone instead, so its path is written out there.
constexpr const char* kHair = "girl/centreBone/faceBone/hairBone/";
constexpr const char* kShampooGrab = "sounds/hair-styling/speaking/shampoo.mp3";
constexpr const char* kCombGrab = "sounds/hair-styling/speaking/comb-hairs.mp3";
constexpr const char* kScissorGrab = "sounds/hair-styling/speaking/cutting-time.mp3";
constexpr const char* kDropSound = "sounds/hair-styling/drop.mp3";
constexpr const char* kSpoonSound = "sounds/cinema-cooking/spoon-mixing.mp3";

}  // namespace

// Must run before any touch arrives: the touch handlers use these node pointers and the two tables
// without a null test.
void GamePlaySceneHairStyle::setUpScene() {
  fullGirl_ = sceneNode("fullGirl");
  fullGirlTimeline_ = runTimelineOn(fullGirl_, "hairStyleFullCashier.csb");
  fullGirlTimeline_->gotoFrameAndPause(0);
  fullGirlTimeline_->play("breathing", true);
  girl_ = sceneNode("girl");
  girlTimeline_ = runTimelineOn(girl_, "hairStyleCashier.csb");
  girlTimeline_->gotoFrameAndPause(0);
  girlTimeline_->play("breathing", true);
  scissor_ = sceneNode("scissor");
  scissorTimeline_ = runTimelineOn(scissor_, "hairStyleScissor.csb");
  // The scissors stay on frame 0 until scissorArrives plays "ani1", unlike the two girl timelines
  // above, which go straight into a breathing loop.
  scissorTimeline_->gotoFrameAndPause(0);
  colorMaking_ = sceneNode("colorMaking");
  colorTimeline_ = runTimelineOn(colorMaking_, "hairStyleColorMaking.csb");
  colorTimeline_->gotoFrameAndPause(0);

  towelCloth_ = sceneNode("towelCloth");
  showerBtn_ = sceneNode("showerBtn");
  dryerBtn_ = sceneNode("dryerBtn");
  rect_ = sceneNode("rect");
  hairBtn_ = sceneNode("hairBtn");
  grid_ = sceneNode("grid");
  tick_ = sceneNode("tick");
  colorBtn_ = sceneNode("colorBtn");
  for (int i = 0; i < kStyleCount; ++i) {
    cells_[i] = sceneNode("grid/" + std::to_string(i));
    previews_[i] = sceneNode("grid/" + std::to_string(i) + "_0");
    // Each preview's position is read here, while it still stands where the scene file put it. For
    // i = 2 the cell is "grid/2" and its preview "grid/2_0".
    previewHomes_[i] = previews_[i]->getPosition();
  }

  const std::string hair = kHair;
  shampoo_ = sceneNode(hair + "shampoo");
  drops_ = sceneNode(hair + "drops");
  piece_ = sceneNode(hair + "piece");
  straightHair_ = sceneNode(hair + "straightHair");
  hairFront_ = sceneNode(hair + "hairFront");
  hairBack_ = sceneNode("girl/centreBone/hairBack");
  hairStyle_ = sceneSprite(hair + "hairStyle");
  // The sprite brushColor fades in, one opacity point per overlapping move and capped at 255.
  hairColor_ = sceneSprite(hair + "hairStyle_0");

  using G = GamePlaySceneHairStyle;
  // The rows are looked up as tools_[kShampoo], tools_[kTowel] and so on, so their order must
  // match those indices. A row holds the step flag, the drag flag, the node, its home, the root
  // animation looped again after a release, the sound played on grabbing, and the function called
  // while the tool overlaps "rect".
  tools_ = {{
      {&Steps::shampoo, &Drags::shampoo, sceneNode("shampooBtn"), kShampooHome, "shampooBtn", kShampooGrab,
       &G::shampooArrives},
      {&Steps::towel, &Drags::towel, sceneNode("towelBtn"), kTowelHome, "towelAni", kSelectionSound,
       &G::rubWithTowel},
      {&Steps::comb, &Drags::comb, sceneNode("combBtn"), kCombHome, "combAni", kCombGrab, &G::combArrives},
      {&Steps::scissor, &Drags::scissor, sceneNode("scissorBtn"), kScissorHome, "scissorAni", kScissorGrab,
       &G::scissorArrives},
      {&Steps::colorBrush, &Drags::colorBrush, sceneNode("colorBrushBtn"), kColorBrushHome, "hairBrushAni",
       kSelectionSound, &G::brushColor},
  }};
  // The rows form a chain: the last member of each names the flag the next row waits for, from
  // bottle1 through bottle3 to spoon. The spoon row names colorBrush, the flag that makes the
  // colour brush in tools_ grabbable.
  mixing_ = {{
      {&Steps::bottle1, sceneNode("colorMaking/btn0"), "working1", kDropSound, 2.1f, "ani2", &Steps::bottle2},
      {&Steps::bottle2, sceneNode("colorMaking/btn1"), "working2", kDropSound, 2.5f, "ani3", &Steps::bottle3},
      {&Steps::bottle3, sceneNode("colorMaking/btn2"), "working3", kDropSound, 2.67f, "mixAni", &Steps::spoon},
      {&Steps::spoon, sceneNode("colorMaking/spoon"), "mixing", kSpoonSound, 3.33f, nullptr, &Steps::colorBrush},
  }};
}

// After the frame's start voice, the hand's shake and 1.5 s.
void GamePlaySceneHairStyle::onIntro() {
  // The only step flag raised here; with the others still false, a touch on a later tool or button
  // does nothing yet.
  steps_.cloth = true;
  root()->play("clothAni", true);
}

// Clears the flag before the caller starts the step, so a second tap while that step's chain is
// running finds it closed. A miss leaves the flag set and the step can be tried again.
bool GamePlaySceneHairStyle::takes(bool& flag, const stage::Node* node, const stage::Vec2& point) {
  if (!flag || !hits(node, point)) return false;
  flag = false;
  return true;
}

// Every test sees every touch, in this order; each flag is set only by the chain of the
// step before, so a touch starts at most one step.
void GamePlaySceneHairStyle::onStepsTouchBegan(StepTouch& touch) {
  const stage::Vec2 p = touch.point;
  if (takes(steps_.cloth, towelCloth_, p)) putOnCloth();
  // Held tools go through offerTool, not takes, because their step flag has to outlive the touch
  // that grabs them.
  offerTool(tools_[kShampoo], p);
  if (takes(steps_.shower, showerBtn_, p)) shower();
  for (int tool : {kTowel, kComb, kScissor}) offerTool(tools_[tool], p);
  if (takes(steps_.dryer, dryerBtn_, p)) dryHair();
  if (takes(steps_.hairButton, hairBtn_, p)) openStyleGrid();
  // The style cells are gated by the grid being shown, not by a flag tested here.
  if (grid_->isVisible()) styleCellsTouched(p);
  // Visibility comes first, so a touch where the hidden tick lies cannot use up its flag.
  if (tick_->isVisible() && takes(steps_.tick, tick_, p)) confirmStyle();
  if (takes(steps_.colorButton, colorBtn_, p)) openColorPanel();
  // With bottle1 set and the rest false, a touch on "btn1" is ignored and only "btn0" answers,
  // which keeps the mixing in order.
  for (const MixingTap& tap : mixing_) {
    if (takes(steps_.*tap.step, tap.node, p)) mix(tap);
  }
  offerTool(tools_[kColorBrush], p);
}

// Leaves the step flag set; endHold clears it together with the drag flag, either on release or
// when the tool's work is done.
void GamePlaySceneHairStyle::offerTool(const HeldTool& tool, const stage::Vec2& point) {
  if (steps_.*tool.step && hits(tool.node, point)) grab(tool);
}

void GamePlaySceneHairStyle::onStepsTouchMoved(const stage::Vec2& point) {
  for (const HeldTool& tool : tools_) {
    if (!(drags_.*tool.drag)) continue;
    // The tool is moved before the overlap test, so the test sees where the finger is now. The
    // function runs on every overlapping move while the drag flag stays set: shampoo, comb and
    // scissors drop the hold on their first call, while the towel and colour brush are called
    // again and again until their opacity count is finished.
    tool.node->setPosition(point);
    if (overlaps(tool.node, rect_)) (this->*tool.overRect)();
  }
}

void GamePlaySceneHairStyle::onStepsTouchEnded(const stage::Vec2&) {
  for (const HeldTool& tool : tools_) {
    // A tool that finished its work has already lost its drag flag, so lifting the finger does not
    // send it home a second time or reopen its step.
    if (drags_.*tool.drag) letGo(tool);
  }
}
