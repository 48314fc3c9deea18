// load_ad.cpp: the interstitial loading overlay and its host call-backs.
// Depends on: ads/load_ad.h, ads/ad_bridge.h, framework/settings_keys.h,
//        framework/game_log.h, stage core (sprite, draw, menu, actions, director).
#include "ads/load_ad.h"

#include "ads/ad_bridge.h"
#include "framework/game_log.h"
#include "framework/settings_keys.h"
#include "stage/action.h"
#include "stage/director.h"
#include "stage/draw.h"
#include "stage/event.h"
#include "stage/menu.h"
#include "stage/sprite.h"

namespace {

// The overlay's pictures; an empty sprite stands in for a missing file (the loader has
// logged it) so the overlay's timing stays the same.
stage::Sprite* overlaySprite(const char* image) {
  stage::Sprite* sprite = stage::Sprite::create(image);
  return sprite ? sprite : stage::Sprite::create();
}

// While the overlay is up, every touch on the screen ends at it: a listener at the
// overlay's place in the draw order takes each touch and keeps it from the screen and its
// tools beneath. What is drawn above it (the exit dialog) is asked first, and the back key
// is a keyboard event, so both still work. The listener goes with the overlay.
void swallowTouchesUnder(stage::Node* overlay) {
  auto* listener = stage::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](stage::Touch*, stage::Event*) { return true; };
  stage::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, overlay);
}

}  // namespace

LoadingOverlay addLoadingOverlay(stage::Node* layer, int z) {
  LoadingOverlay built;
  const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
  built.centre = stage::Vec2(visible.width * 0.5f, visible.height * 0.5f - visible.height * 34.0f / 100.0f);
  built.overlay = overlaySprite(loadAd::kOverlayImage);
  built.overlay->setPosition(stage::Vec2::ZERO);
  built.overlay->setAnchorPoint(stage::Vec2::ANCHOR_BOTTOM_LEFT);
  layer->addChild(built.overlay, z);
  swallowTouchesUnder(built.overlay);

  built.strip = overlaySprite(loadAd::kStripImage);
  built.strip->setPosition(built.centre);
  built.overlay->addChild(built.strip, 3);

  built.bar = stage::ProgressTimer::create(overlaySprite(loadAd::kBarImage));
  built.bar->setType(stage::ProgressTimer::Type::Bar);
  built.bar->setBarChangeRate(stage::Vec2(1, 0));
  built.bar->setMidpoint(stage::Vec2(0, 0.5f));
  built.bar->setPercentage(0);
  built.bar->setPosition(built.centre);
  built.overlay->addChild(built.bar, 2);
  return built;
}

loadAd::loadAd() = default;

loadAd::~loadAd() = default;

void loadAd::loadInterAd(stage::Node* layer, stage::Menu* menu) {
  if (!layer) return;
  adLayer_ = layer;
  adMenu_ = menu;
  const LoadingOverlay built = addLoadingOverlay(adLayer_, kOverlayZ);
  overlay_ = built.overlay;
  strip_ = built.strip;
  bar_ = built.bar;
  overlayCentre_ = built.centre;
  if (adMenu_) adMenu_->setEnabled(false);

  settings::isOnLoading.set(true);
  adbridge::sendAdMessage(adbridge::kHideAd);
  adLayer_->setScaleY(1.0f);

  NDKHelper::RemoveSelectorsInGroup(adbridge::kAdSelectors);
  NDKHelper::AddSelector(
      adbridge::kAdSelectors, adbridge::kReturnFromAD,
      [this](stage::Node* node, const BridgeParams* params) { returnFromAD(node, params); }, this);
  adbridge::sendAdMessageWithBundle(adbridge::kRequestInterstitial);

  runOverlayMode(settings::useCase.get(), settings::load.get(), settings::show.get());
}

void loadAd::runOverlayMode(int mode, int loadSeconds, int showSeconds) {
  using namespace stage;
  // With load = 5 and show = 3 the bar fills from 1 s to 6 s, the close and rescale steps follow
  // at 6 s, the removal at 6.2 s, and the interstitial is requested at 4 s.
  if (mode == 1 || mode == 2) {
    bar_->runAction(Sequence::create(DelayTime::create(1.0f), ProgressFromTo::create(float(loadSeconds), 0, 100),
                                     CallFunc::create([this] { closeStep(); }),
                                     CallFunc::create([this] { rescaleStep("i am back form hell"); }),
                                     DelayTime::create(0.2f), CallFunc::create([this] { removalStep(); })));
    // Runs on the layer and not on the bar, so the request still goes out when "show" is long
    // enough for the overlay to be gone first.
    adLayer_->runAction(Sequence::create(DelayTime::create(float(showSeconds) + 1.0f),
                                         CallFunc::create([this] { interstitialStep(); })));
  } else if (mode == 3) {
    // The bar is not animated in this mode and stays at 0.
    adLayer_->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([this] { interstitialStep(); }),
                                         DelayTime::create(0.2f), CallFunc::create([this] { closeStep(); }),
                                         CallFunc::create([this] { rescaleStep("i am back form another hell"); }),
                                         CallFunc::create([this] { removalStep(); })));
  } else {
    gameLog("interstitial mode %d unknown: the loading overlay stays until the host calls onCloseReturn", mode);
  }
}

void loadAd::interstitialStep() {
  // Replaces returnFromAD by onCloseReturn in the same group, so from here on the host's closing
  // answer is the one handled.
  NDKHelper::RemoveSelectorsInGroup(adbridge::kAdSelectors);
  NDKHelper::AddSelector(
      adbridge::kAdSelectors, adbridge::kOnCloseReturn,
      [this](stage::Node* node, const BridgeParams* params) { onCloseReturn(node, params); }, this);
  adbridge::sendAdMessageWithBundle(adbridge::kLoadInterstitial);
}

void loadAd::closeStep() {
  settings::isOnLoading.set(false);
  adbridge::sendAdMessage(adbridge::kShowAd);
}

void loadAd::rescaleStep(const char* logLine) {
  gameLog("%s", logLine);
  setSceneScale(adLayer_);
}

void loadAd::removalStep() {
  // Both the timed sequence and onCloseReturn can lead here; whichever comes second finds overlay_
  // null and merely enables the menu again.
  if (overlay_) {
    // The bar's own sequence may be the caller: keep the overlay alive to the end of the
    // frame so nothing is freed under the running action.
    overlay_->retain();
    overlay_->removeFromParentAndCleanup(true);
    overlay_->autorelease();
    // The strip and the bar are children of the overlay, so all three pointers must be cleared
    // together.
    overlay_ = nullptr;
    strip_ = nullptr;
    bar_ = nullptr;
  }
  if (adMenu_) adMenu_->setEnabled(true);
}

void loadAd::returnFromAD(stage::Node*, const BridgeParams*) { gameLog("i am called returnFromAD"); }

void loadAd::onCloseReturn(stage::Node*, const BridgeParams*) {
  gameLog("i am called onCloseReturn");
  const bool overlayUp = overlay_ != nullptr;
  // Stops the timed steps of modes 1 and 2, which would otherwise repeat the closing work. Those
  // of mode 3 run on the layer and go on, where removalStep copes with a missing overlay.
  if (bar_) bar_->stopAllActions();
  if (adLayer_) setSceneScale(adLayer_);
  settings::isOnLoading.set(false);
  if (overlayUp) removalStep();
}
