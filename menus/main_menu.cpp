// main_menu.cpp: the title screen.
// Depends on: menus/main_menu.h, menus/level_selection.h (play), ads/main_ad.h (the
//        cross-promotion panel), ads/ad_bridge.h ("hideAd"), framework/black_cover.h,
//        framework/settings_keys.h, framework/screen_listeners.h, stage core (actions,
//        director, events, scene, sprite, texture), stage_assets (scene files, particles),
//        framework/parental_gate.h (the store page, behind the parents' gate),
//        menus/photo_album_panel.h (the parents' album), stage/host.h (whether the host has
//        store pages and an album).
#include "menus/main_menu.h"

#include "ads/ad_bridge.h"
#include "ads/main_ad.h"
#include "framework/black_cover.h"
#include "framework/parental_gate.h"
#include "framework/screen_listeners.h"
#include "framework/settings_keys.h"
#include "menus/level_selection.h"
#include "menus/photo_album_panel.h"
#include "stage/host.h"
#include "framework/package_wait.h"
#include "stage/action.h"
#include "stage/director.h"
#include "stage/event.h"
#include "stage/particles.h"
#include "stage/scene.h"
#include "stage/scene_file.h"
#include "stage/sprite.h"
#include "stage/texture.h"

namespace {

constexpr const char* kMusic = "sounds/bg.mp3";
constexpr const char* kClickSound = "sounds/selection.mp3";
constexpr const char* kWelcomeSound = "sounds/main-page/welcome.mp3";
constexpr const char* kHeartSparkleFile = "particles/playHeart.plist";
// The title timeline's frame where its touch animation begins.
constexpr int kTitleTouchFrame = 150;

stage::Director* director() { return stage::Director::getInstance(); }

// A null timeline is skipped, so a scene file that gave none leaves its character still while the
// rest of the sequence goes on.
void play(const stage::RefPtr<stage::Timeline>& timeline, const char* animation, bool loop) {
  if (timeline) timeline->play(animation, loop);
}

// The timeline is itself an action and moves only while it runs on its node. A child that was not
// found by name, or a timeline that did not load, is passed over.
void runOn(stage::Node* node, const stage::RefPtr<stage::Timeline>& timeline) {
  if (node && timeline) node->runAction(timeline.get());
}

// A hidden node never counts as hit: that is what keeps the more-games button dead after
// loadSceneFiles() hides it. A null node is a miss too, so the buttons need no check of their own
// in onTouchBegan().
bool hits(const stage::Node* node, const stage::Vec2& point) {
  return node && node->isVisible() && node->getBoundingBox().containsPoint(point);
}

// A child of the root and the timeline of the scene file it was built from.
stage::Node* childWithTimeline(stage::Node* root, const char* name, const char* file,
                               stage::RefPtr<stage::Timeline>& timeline) {
  // The root must not be null here; loadSceneFiles() sees to that. The timeline comes from the
  // child's own file, not from the root's, and may be set even when the name finds no child.
  timeline.reset(stage::SceneFile::loadTimeline(file));
  return root->getChildByName(name);
}

// Actions belong to the node they run on, so stopping the layer alone would leave the sequences on
// the play button and the title running; hence the walk through every descendant.
void stopTree(stage::Node* node) {
  node->stopAllActions();
  node->unscheduleAllCallbacks();
  for (stage::Node* child : node->getChildren()) stopTree(child);
}

}  // namespace

// Builds and retains the parts without attaching them, except the edge box; onEnter() puts them on
// the layer and playIntro() sets them moving.
bool MainMenu::init() {
  if (!loadAd::init()) return false;
  // This comes before anything is loaded: run later, it would throw this screen's own textures out
  // of the cache.
  director()->getTextureCache()->removeAllTextures();
  settings::bannerAllowed.set(true);
  titleReady_ = false;
  buildEdgeBox();
  screenlisteners::listenToTouchesAndAcceleration(this);
  // May be null when the particle file cannot be read, so each use of the sparkle checks it first.
  heartSparkle_.reset(stage::ParticleSystem::create(kHeartSparkleFile));
  loadSceneFiles();
  if (stage::host::hasPhotoAlbum()) {
    parentsButton_.reset(static_cast<stage::Node*>(stage::Sprite::create(kParentsButtonImage)));
    if (parentsButton_) {
      parentsButton_->setName("parentsBtn");
      parentsButton_->setPosition(kParentsButtonPosition);
    }
  }
  return true;
}

// The screen's edges and 200 points above its top, with the default material.
void MainMenu::buildEdgeBox() {
  // With a 960 × 640 view the box is 960 × 840 and its node sits at (480, 420), half its size,
  // which puts the bottom edge at y = 0 and the top edge at y = 840.
  const stage::Size visible = director()->getVisibleSize();
  const stage::Size box(visible.width, visible.height + 200);
  stage::PhysicsBody* body = stage::PhysicsBody::createEdgeBox(box, 0.1f, 0.5f, 0.5f, 3.0f);
  edgeNode_ = stage::Node::create();
  edgeNode_->setPosition(box.width * 0.5f, box.height * 0.5f);
  stage::setPhysicsBody(edgeNode_, body);
  addChild(edgeNode_);
}

void MainMenu::loadSceneFiles() {
  root_.reset(stage::SceneFile::loadNode("main.csb"));
  if (!root_) root_.reset(stage::Node::create());  // the loader has named the file
  mainTimeline_.reset(stage::SceneFile::loadTimeline("main.csb"));
  playButton_ = childWithTimeline(root_.get(), "playBtn", "playBtn.csb", playTimeline_);
  moreGames_ = childWithTimeline(root_.get(), "moreGames", "moreGames.csb", moreGamesTimeline_);
  title_ = childWithTimeline(root_.get(), "title", "title.csb", titleTimeline_);
  // Null when the child is missing or is not a sprite; onEnter() then leaves out the price
  // animation.
  price_ = dynamic_cast<stage::Sprite*>(root_->getChildByName("price"));
  cashier_ = childWithTimeline(root_.get(), "girl1", "cashier.csb", cashierTimeline_);
  customer_ = childWithTimeline(root_.get(), "girl2", "customer1.csb", customerTimeline_);
  // Never a button that opens nothing: where no store page leads anywhere, none is shown.
  if (moreGames_ && !stage::host::storePagesOpen()) moreGames_->setVisible(false);
}

// Attaches what init() built. The layers stack by z: root 0, parents' button 5, sparkle 6, black
// cover 20, promotion panel 30, so the panel lies above the cover.
void MainMenu::onEnter() {
  playbackGroundMusic(kMusic);
  addSoundButton(kSoundButtonPosition, this);
  if (parentsButton_) {
    addChild(parentsButton_.get(), kParentsButtonZ);
    showWhenPresent(parentsButton_.get(), levelMapPackages());  // the gate and album come with the map
  }
  if (heartSparkle_) {
    heartSparkle_->setPosition(kSparklePosition);
    addChild(heartSparkle_.get(), kSparkleZ);
    // Stopped at once, so no hearts appear until a touch calls resetSystem().
    heartSparkle_->stopSystem();
  }
  addChild(root_.get(), 0);
  runTimelines();
  settings::HandPointerPosition.set(0);
  if (price_) playAnimation(price_, 4, "price/", 1.0f, -1, false);
  if (stage::Sprite* cover = blackcover::create()) addChild(cover, kCoverZ);
  settings::bannerAllowed.set(true);
  panel_ = mainAd::createmainAd(nullptr, this);
  // Written after the panel is created, so these values stand whatever its creation did to them.
  settings::isAdShowing.set(false);
  settings::isOnMain.set(true);
  adbridge::sendAdMessage(adbridge::kHideAd);
  setScaleY(1.0f);
  if (panel_) addChild(panel_, kPanelZ);
  loadAd::onEnter();
}

// Must come before any play(): the named animations chosen later by playIntro() and
// girlAnimations() need their timelines already running on the nodes.
void MainMenu::runTimelines() {
  runOn(root_.get(), mainTimeline_);
  runOn(playButton_, playTimeline_);
  runOn(moreGames_, moreGamesTimeline_);
  runOn(title_, titleTimeline_);
  runOn(cashier_, cashierTimeline_);
  runOn(customer_, customerTimeline_);
}

// The intro waits for the end of the transition, so its delays count from the moment the screen is
// fully shown.
void MainMenu::onEnterTransitionDidFinish() {
  loadAd::onEnterTransitionDidFinish();
  playIntro();
}

// Greeting at 1 s, characters and buttons at 1.5 s, the title answers touches from 2.5 s.
void MainMenu::playIntro() {
  using namespace stage;
  // The delays add up: 1.0, then 1.0 + 0.5 = 1.5, then 1.5 + 1.0 = 2.5 s. titleReady_ is set only
  // in the last step, so a touch on the title cannot start a second greeting over the first. The
  // sequence runs on the layer, where stopEverything() can end it.
  runAction(Sequence::create(
      DelayTime::create(1.0f), CallFunc::create([this] { playEffect(kWelcomeSound, false); }),
      DelayTime::create(0.5f), CallFunc::create([this] { girlAnimations(); }),
      CallFunc::create([this] { play(titleTimeline_, "titleAni", true); }),
      CallFunc::create([this] { play(playTimeline_, "playAni", true); }),
      CallFunc::create([this] { play(moreGamesTimeline_, "moreGameAni", true); }),
      DelayTime::create(1.0f), CallFunc::create([this] { titleReady_ = true; })));
}

void MainMenu::girlAnimations() {
  using namespace stage;
  // The call-backs take no time, so a cycle is three waits of 3.333333 s, about 10 s: the cashier
  // plays "ani1" against the customer's "ani2", then they swap, then both breathe. It repeats
  // until the layer's actions are stopped; a second call would run a second cycle on the same
  // timelines.
  runAction(RepeatForever::create(Sequence::create(
      CallFunc::create([this] {
        play(cashierTimeline_, "ani1", false);
        play(customerTimeline_, "ani2", false);
      }),
      DelayTime::create(kGirlStepSeconds),
      CallFunc::create([this] {
        play(customerTimeline_, "ani1", false);
        play(cashierTimeline_, "ani2", false);
      }),
      DelayTime::create(kGirlStepSeconds),
      CallFunc::create([this] {
        play(cashierTimeline_, "breathing", true);
        play(customerTimeline_, "breathing", true);
      }),
      DelayTime::create(kGirlStepSeconds))));
}

bool MainMenu::onTouchBegan(stage::Touch* touch, stage::Event*) {
  const stage::Vec2 p = convertToNodeSpace(touch->getLocation());
  // pressPlay() turns this off, so touches are refused while the hand-over is under way.
  if (!isSceneTouchEnable()) return false;
  if (heartSparkle_) {
    // Restarts the emission that the end of the last touch stopped.
    heartSparkle_->resetSystem();
    heartSparkle_->setPosition(p);
  }
  if (hits(moreGames_, p)) openMoreGames();
  if (hits(parentsButton_.get(), p)) openPhotoAlbum();
  if (hits(playButton_, p)) {
    // Play ends the handling here: the title is not tested and the touch is not claimed. The other
    // buttons fall through, and returning true lets the sparkle follow the finger.
    pressPlay();
    return false;
  }
  if (hits(title_, p) && titleReady_) greetFromTitle();
  return true;
}

void MainMenu::onTouchMoved(stage::Touch* touch, stage::Event*) {
  if (heartSparkle_) heartSparkle_->setPosition(convertToNodeSpace(touch->getLocation()));
}

void MainMenu::onTouchEnded(stage::Touch*, stage::Event*) {
  if (heartSparkle_) heartSparkle_->stopSystem();
}

// Same as a normal end; without it, a touch the system interrupts would leave the sparkle running.
void MainMenu::onTouchCancelled(stage::Touch*, stage::Event*) {
  if (heartSparkle_) heartSparkle_->stopSystem();
}

void MainMenu::openMoreGames() {
  // Old effects are cut before the click is played; in the other order the click would be cut as
  // well.
  stopAllEffect();
  playEffect(kClickSound, false);
  parentalgate::openURL(kMoreGamesURL);
}

void MainMenu::openPhotoAlbum() {
  stopAllEffect();
  playEffect(kClickSound, false);
  PhotoAlbumPanel::openBehindGate();
}

// Removing every listener first means a second touch cannot start a second hand-over.
void MainMenu::pressPlay() {
  using namespace stage;
  stopAllEffect();
  playEffect(kClickSound, false);
  director()->getEventDispatcher()->removeAllEventListeners();
  disableSceneTouch();
  // The button is known to exist, since the touch has just hit it. The 1 s wait gives
  // "touchOnPlay" time to be seen before the screen stops.
  playButton_->runAction(Sequence::create(
      CallFunc::create([this] { play(playTimeline_, "touchOnPlay", false); }),
      DelayTime::create(1.0f),
      CallFunc::create([this] {
        MainMenu* self = this;  // the call-back's own storage goes with the stopped actions
        // This also stops the very sequence that is calling, along with the girls' endless cycle
        // and the timelines, so nothing is still animating during the hand-over.
        self->stopEverything();
        // The level map's scene is created inside the call-back, not while the call is being set
        // up.
        handOverWhenPresent(self, levelMapPackages(), [self] { self->runScene(GamePlaySceneSelection::createScene()); });
      })));
}

void MainMenu::greetFromTitle() {
  using namespace stage;
  // Cleared before the sequence starts and set again in its last step, so touches during the 2.5 s
  // are ignored. If play is pressed meanwhile, stopEverything() drops that last step, which does
  // no harm as touches are already off.
  titleReady_ = false;
  playEffect(kWelcomeSound, false);
  title_->runAction(Sequence::create(
      CallFunc::create([this] { if (titleTimeline_) titleTimeline_->gotoFrameAndPause(kTitleTouchFrame); }),
      CallFunc::create([this] { play(titleTimeline_, "onTouch", false); }),
      DelayTime::create(kTitleGreetingSeconds),
      CallFunc::create([this] { play(titleTimeline_, "titleAni", true); }),
      CallFunc::create([this] { titleReady_ = true; })));
}

// The nodes stay attached and keep their last pose; the timelines outlive their stopped actions
// because the members retain them.
void MainMenu::stopEverything() { stopTree(this); }
