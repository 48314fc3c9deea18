// frame_guide.cpp: the hint after a pause, the same for every mini-game. While a step of
// the scene's table waits and nothing has been touched for kFirstHintAfter seconds, the
// guide's hand glides to the step's node, taps twice there (a drag's hand slides on to the
// place) and fades; again every kHintEvery seconds, the prompt spoken from the second hint
// on, at most once in kPromptEvery of the pause. Any touch ends the hint and starts the pause again.
// The hand is drawn only: it has no listener and takes no touch.
// Depends on: scenes/frame/mini_game_frame.h, scenes/frame/step_guide.h, menus/exit_menu.h,
//        stage core (sprite, node_find.h: nodes by the scenario runner's names), stage/host.h (whether the host has the guide on).
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "menus/exit_menu.h"
#include "scenes/frame/mini_game_frame.h"
#include "stage/host.h"
#include "stage/node_find.h"
#include "stage/sprite.h"

namespace {
constexpr const char* kGuideHandImage = "hand-XS.png";
constexpr const char* kGuideHandName = "guideHand";
constexpr const char* kGuideSchedule = "guide";
constexpr float kPressedScale = 0.85f;

stage::Vec2 lerp(stage::Vec2 a, stage::Vec2 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

int MiniGameFrame::firstOpen(std::initializer_list<bool> flags) {
  int i = 0;
  for (bool open : flags) {
    if (open) return i;
    ++i;
  }
  return -1;
}

void MiniGameFrame::buildGuide() {
  if (guideHand_ || !stage::host::guideOn() || guideSteps(sceneNumber()).empty()) return;
  guideHand_.reset(stage::Sprite::create(kGuideHandImage));
  if (!guideHand_) guideHand_.reset(stage::Sprite::create());
  guideHand_->setName(kGuideHandName);
  guideHand_->setAnchorPoint(stage::Vec2(0.5f, 1));  // the fingertip
  guideHand_->setVisible(false);
  addChild(guideHand_.get(), kGuideZ);
  schedule([this](float dt) { updateGuide(dt); }, 0, kGuideSchedule);
}

int MiniGameFrame::hintableStep() const {
  const int step = openStep();
  const auto& steps = guideSteps(sceneNumber());
  if (step < 0 || step >= int(steps.size())) return -1;
  if (!isSceneTouchEnable() || getOverlay() || popup_) return -1;
  if (exitMenu_ && exitMenu_->isDialogOpen()) return -1;
  return step;
}

void MiniGameFrame::guideTouched() {
  guide_.idle = 0;
  guide_.hints = 0;
  if (guideHand_) guideHand_->setVisible(false);
}

void MiniGameFrame::updateGuide(float dt) {
  const int step = guide_.fingerDown ? -1 : hintableStep();
  if (step != guide_.step || step < 0) {
    guide_.step = step;
    guideTouched();
    return;
  }
  guide_.idle += dt;
  if (guide_.idle < kFirstHintAfter) return;
  const float sinceFirst = guide_.idle - kFirstHintAfter;
  const int hint = int(sinceFirst / kHintEvery) + 1;
  const GuideStep& row = guideSteps(sceneNumber())[size_t(step)];
  if (hint != guide_.hints) {  // a new hint: its points are looked up once
    guide_.hints = hint;
    guide_.at = layerCentreOf(row.touch);
    guide_.end = row.place ? layerCentreOf(row.place) : guide_.at;
    const int spokenEvery = int(kPromptEvery / kHintEvery);  // hints
    if (hint >= 2 && (hint - 2) % spokenEvery == 0) playEffect(promptVoice(row.prompt), false);
  }
  showHint(row, sinceFirst - float(hint - 1) * kHintEvery);
}

stage::Vec2 MiniGameFrame::layerCentreOf(const char* path) {
  stage::Node* node = path ? stage::findNode(this, path) : nullptr;
  if (!node) return stage::Vec2(-1000, -1000);
  const stage::Size s = node->getContentSize();
  return convertToNodeSpace(node->convertToWorldSpace(stage::Vec2(s.width / 2, s.height / 2)));
}

// The hand `into` seconds after its hint began: glide, two taps or a press and a slide, fade.
void MiniGameFrame::showHint(const GuideStep& step, float into) {
  const stage::Vec2 at = guide_.at;
  const bool drag = step.place != nullptr;
  const float act = drag ? 2 * kHintPress + kHintSlide : 4 * kHintPress;
  const float done = kHintGlide + act + kHintFade;
  stage::Sprite* hand = guideHand_.get();
  hand->setVisible(into < done);
  if (into >= done) return;
  hand->setOpacity(255);
  hand->setScale(1);
  if (into < kHintGlide) return hand->setPosition(lerp(at + kHintFrom, at, into / kHintGlide));
  const float t = into - kHintGlide;
  const stage::Vec2 end = guide_.end;
  if (t >= act) {
    hand->setPosition(end);
    hand->setOpacity(uint8_t(255 * (1 - (t - act) / kHintFade)));
    return;
  }
  if (!drag) {
    hand->setPosition(at);
    hand->setScale(int(t / kHintPress) % 2 == 0 ? kPressedScale : 1);
    return;
  }
  hand->setScale(t < act - kHintPress ? kPressedScale : 1);
  hand->setPosition(lerp(at, end, (t - kHintPress) / kHintSlide));
}
