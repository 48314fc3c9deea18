// load_banner.cpp: banner space and the banner request.
// Depends on: ads/load_banner.h, ads/ad_bridge.h, framework/settings_keys.h,
//        framework/game_log.h, stage/director.h.
#include "ads/load_banner.h"

#include "ads/ad_bridge.h"
#include "framework/game_log.h"
#include "framework/settings_keys.h"
#include "stage/director.h"

loadBanner::~loadBanner() { bannerWord_ = 0; }

int loadBanner::deviceSceneHeight() {
  stage::Director* director = stage::Director::getInstance();
  stage::GLView* view = director->getOpenGLView();
  // Without a view the height is 0, which bannerScale answers with scale 1.
  if (!view) return 0;
  return static_cast<int>(view->getScaleY() * director->getWinSizeInPixels().height);
}

float loadBanner::bannerScale(int bannerHeight, int deviceHeight) {
  // Also keeps the division below away from zero. A banner height of 0 passes and gives scale 1
  // without a log line.
  if (deviceHeight <= 0 || bannerHeight < 0 || bannerHeight >= deviceHeight) {
    gameLog("banner height %d does not fit a device scene height of %d: no banner space", bannerHeight,
            deviceHeight);
    return 1.0f;
  }
  // Both heights are cast first because whole-number division would give 0: a banner of 108 on
  // 1080 leaves 1 - 0.1 = 0.9.
  return 1.0f - static_cast<float>(bannerHeight) / static_cast<float>(deviceHeight);
}

void loadBanner::setSceneScale(stage::Node* layer) {
  // While "scaleY" is unset the layer is left as it is; at most a banner is requested.
  if (!settings::scaleY.get()) {
    if (settings::bannerAllowed.get()) setScale();
    return;
  }
  adbridge::sendAdMessage(adbridge::kShowAd);
  const int deviceHeight = deviceSceneHeight();
  const int bannerHeight = settings::adData.get();
  gameLog("ad size form java %f", static_cast<double>(bannerHeight));
  gameLog("device scene height %d", deviceHeight);
  const float scale = bannerScale(bannerHeight, deviceHeight);
  gameLog("scale of scene %f", static_cast<double>(scale));
  // Tested this late so that a null layer still gets the banner shown and the sizes logged.
  if (!layer) return;
  // The anchor must be at the bottom before scaling, so that the freed strip opens at the top.
  layer->setAnchorPoint(stage::Vec2::ANCHOR_BOTTOM_LEFT);
  layer->setScaleY(scale);
}

void loadBanner::setScale() {
  adbridge::sendAdMessageWithBundle(adbridge::kLoadBanner);
  // Repeated requests leave one registered call-back instead of piling them up.
  NDKHelper::RemoveSelectorsInGroup(adbridge::kBannerSelectors);
  NDKHelper::AddSelector(
      adbridge::kBannerSelectors, adbridge::kReturnFromBanner,
      [this](stage::Node* node, const BridgeParams* params) { returnFromBanner(node, params); }, this);
}

void loadBanner::returnFromBanner(stage::Node*, const BridgeParams*) {}
