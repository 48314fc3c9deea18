// splash.cpp: the maker's logo screen.
// Depends on: menus/splash.h, menus/main_menu.h (the next screen), ads/promotion.h (the
//        downloader), framework/settings_keys.h, framework/game_log.h, stage core (actions,
//        director, texture), stage_assets (scene files, particles), stage/http.h.
#include "menus/splash.h"

#include "ads/promotion.h"
#include "framework/game_log.h"
#include "framework/settings_keys.h"
#include "menus/main_menu.h"
#include "stage/action.h"
#include "stage/director.h"
#include "stage/http.h"
#include "stage/particles.h"
#include "stage/scene_file.h"
#include "stage/texture.h"

namespace {

// Shows a logo, then moves on to the main menu, using the time to reset stored promotion values
// and ask for new links. init builds the nodes at rest and puts the exit timer on the logo;
// onEnterTransitionDidFinish starts the timeline and, a second later, the podium particles. The
// timer and outside callers both leave through loadNextScene, where nextRequested_ lets just the
// first one through.
constexpr const char* kLogoFile = "splashLandQuillfen.csb";
constexpr int kParticlesZ = 6;

stage::Director* director() { return stage::Director::getInstance(); }

}  // namespace

bool Splash::init() {
  if (!loadAd::init()) return false;
  director()->getTextureCache()->removeAllTextures();
  // The reset comes before callForLinks below, so it cannot wipe values stored once that request
  // is running.
  clearPromotionState();
  podium_ = addStoppedParticles("particles/onPodium.plist", stage::Vec2(480, 270));
  candy_ = addStoppedParticles("particles/candy_0.plist", stage::Vec2(480, 260));
  loadLogo();
  Promotion::instance()->callForLinks();

  // The logo is not on stage yet, so the wait counts from entering the stage.
  logo_->runAction(stage::Sequence::create(stage::DelayTime::create(kNextSceneDelay), stage::CallFunc::create([this] {
    // If loadNextScene was already called from elsewhere, this also skips the client shutdown; the
    // same test inside loadNextScene would come too late for that.
    if (nextRequested_) return;
    stage::HttpClient::destroyInstance();
    loadNextScene();
  })));
  return true;
}

// The text "NULL" is stored, not an empty string, so a reader that tests for emptiness would take
// these values as set.
void Splash::clearPromotionState() {
  settings::rulesMetaResponce.set("NULL");
  settings::rulesExitMetaResponce.set("NULL");
  settings::exitImagePath.set("NULL");
  settings::adImagePath.set("NULL");
  settings::newImagePath.set("NULL");
  settings::laodingImages.set(true);
  settings::downloadAdImageComplete.set(false);
  settings::downloadExitImageComplete.set(false);
  settings::downloadThumbImageComplete.set(false);
}

stage::ParticleSystem* Splash::addStoppedParticles(const char* file, const stage::Vec2& position) {
  stage::ParticleSystem* particles = stage::ParticleSystem::create(file);
  if (!particles) return nullptr;  // the loader has named the file
  particles->setPosition(position);
  addChild(particles, kParticlesZ);
  particles->stopSystem();
  return particles;
}

void Splash::loadLogo() {
  logo_ = stage::SceneFile::loadNode(kLogoFile);
  // An empty node can still carry the exit timer that init runs on logo_, so the screen moves on
  // without its logo.
  if (!logo_) logo_ = stage::Node::create();  // the loader has named the file
  logoTimeline_.reset(stage::SceneFile::loadTimeline(kLogoFile));
  if (logoTimeline_) logoTimeline_->gotoFrameAndPause(0);
  logo_->setPosition(480, 320);
  logo_->setAnchorPoint(stage::Vec2::ANCHOR_MIDDLE);
  addChild(logo_, 0);
  if (logoTimeline_) logo_->runAction(logoTimeline_.get());
}

void Splash::onEnterTransitionDidFinish() {
  using namespace stage;
  loadAd::onEnterTransitionDidFinish();
  runAction(Sequence::create(
      CallFunc::create([this] { if (logoTimeline_) logoTimeline_->play(kLogoAnimation, false); }),
      DelayTime::create(1.0f),
      CallFunc::create([this] {
        if (podium_) podium_->resetSystem();
        playEffect(kJingle, false);
      }),
      DelayTime::create(1.66f)));
}

void Splash::loadNextScene() {
  using namespace stage;
  if (nextRequested_) return;
  gameLog("load next scene crash");
  // Set before the delay, so a second call during that second does not queue another hand-over.
  nextRequested_ = true;
  runAction(Sequence::create(DelayTime::create(kHandOverDelay), CallFunc::create([this] {
                               // Listeners go before createScene runs, so those the menu registers
                               // while it is being built survive.
                               director()->getEventDispatcher()->removeAllEventListeners();
                               runScene(MainMenu::createScene());
                             })));
}
