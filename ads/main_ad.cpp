// main_ad.cpp: the cross-promotion panel — creation, the start-rules answer, the thumbnail
// cycling, the panel's touch tests, and the main menu's copy of the exit dialog.
// Depends on: ads/main_ad.h, menus/exit_dialog.h, ads/promotion.h, ads/promotion_settings.h,
//        ads/ad_bridge.h, framework/settings_keys.h, framework/game_log.h,
//        framework/screen_listeners.h, framework/parental_gate.h (the privacy page),
//        menus/privacy_policy_panel.h (the policy shipped with the game), stage core
//        (actions, director, events, menu, sprite), stage/scene_file.h, stage/http.h,
//        stage/host.h.
#include "ads/main_ad.h"

#include <new>

#include "ads/ad_bridge.h"
#include "ads/promotion.h"
#include "ads/promotion_settings.h"
#include "framework/game_log.h"
#include "framework/parental_gate.h"
#include "framework/screen_listeners.h"
#include "framework/settings_keys.h"
#include "menus/privacy_policy_panel.h"
#include "stage/action.h"
#include "stage/director.h"
#include "stage/host.h"
#include "stage/http.h"
#include "stage/menu.h"
#include "stage/scene_file.h"
#include "stage/sprite.h"
#include "stage/texture.h"

using stage::Vec2;

namespace {

constexpr const char* kAdIncoming = "adIncoming";
constexpr const char* kAdOutGoing = "adOutGoing";
constexpr const char* kPolicyInComing = "policyInComing";
constexpr const char* kPolicyOutGoing = "policyOutGoing";
// The tag lets animateNewApps find and stop its earlier action, so starting the cycling twice does
// not leave two actions advancing cellCounter_.
constexpr int kCyclingTag = 0x6e41;  // the thumbnail's cycling action on "newImg"
const Vec2 kNewAppFramePosition{75.9f, 85.76f};

// Parts of the scene file may be absent, which leaves their pointers null, so callers pass them
// here unchecked.
void setShown(stage::Node* node, bool shown) {
  if (node) node->setVisible(shown);
}

// A missing node counts as hidden. The touch tests use this in both directions: without a privacy
// button, !isShown(privacyBtn_) is true.
bool isShown(const stage::Node* node) { return node && node->isVisible(); }

// Whether the point hits the node's bounding box, the point taken in the node's parent.
bool hits(const stage::Node* node, const Vec2& worldPoint) {
  // The bounding box is measured in the parent's space, so a node without a parent cannot be
  // tested and counts as missed. Visibility plays no part here; callers check it where it matters.
  if (!node || !node->getParent()) return false;
  return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(worldPoint));
}

}  // namespace

mainAd* mainAd::createmainAd(stage::Menu* menu, stage::Layer* layer) { return create(menu, layer); }

mainAd* mainAd::create(stage::Menu* menu, stage::Layer* layer) {
  mainAd* panel = new (std::nothrow) mainAd();
  // If the allocation fails, the && skips init and adoptScreen receives false along with the null
  // pointer.
  return screenfactory::adoptScreen(panel, panel && panel->init(menu, layer));
}

// The key listener has a fixed priority and is not tied to a node, so the dispatcher would go on
// holding it after the panel is gone unless it is taken out here.
mainAd::~mainAd() {
  if (keyListener_) stage::Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener_.get());
}

// Order matters: the stored flags are read first because buildNodes hides pictures by them, and
// the nodes must exist before an answer handler or loadDefault2 touches them. A failed buildNodes
// does not fail init: the node pointers stay null, and the exit dialog is still set up.
bool mainAd::init(stage::Menu* menu, stage::Layer* layer) {
  if (!stage::Layer::init()) return false;
  menu_ = menu;
  hostLayer_ = layer;

  // These are copies made once. A download that finishes later does not change what this panel
  // shows.
  isOnMain_ = settings::isOnMain.get();
  exitImageReady_ = settings::downloadExitImageComplete.get();
  adImageReady_ = settings::downloadAdImageComplete.get();
  thumbImageReady_ = settings::downloadThumbImageComplete.get();

  touchListener_ = screenlisteners::listenToTouchBegan(this);
  settings::isAdShowing.set(false);
  dialogOpen_ = false;
  switch1_ = false;
  switch2_ = true;

  buildNodes();

  // Two locks start together: startBlock_ makes onTouchBegan ignore everything, the exit dialog
  // included, while disableSceneTouch covers the panel's own parts. The timer lifts both, but
  // loadDefault2 and onHttpRequestCompleted2 can clear startBlock_ sooner.
  startBlock_ = true;
  disableSceneTouch();
  later(kStartBlockSeconds, [this] {
    startBlock_ = false;
    giveTouchBack();
  });

  // An answer can arrive after the panel has been destroyed, so the callbacks hold a weak
  // reference and do nothing once it yields null.
  stage::WeakRef<mainAd> self(this);
  if (settings::rulesMetaResponce.get() != "NULL") {
    requestPromotionText(promosettings::startRulesAddress(), [self](const stage::HttpResponse* response) {
      if (mainAd* panel = self.get()) panel->onHttpRequestCompleted(response);
    });
  }
  // Without a downloaded exit picture there is nothing to promote, so the default dialog is built
  // right here, inside init, and the start block ends at once. Otherwise the dialog waits for the
  // exit rules answer.
  if (!exitImageReady_) {
    loadDefault2();
  } else {
    requestPromotionText(promosettings::exitPromotionUrl(), [self](const stage::HttpResponse* response) {
      if (mainAd* panel = self.get()) panel->onHttpRequestCompleted2(response);
    });
  }
  return true;
}

bool mainAd::buildNodes() {
  stage::Node* root = stage::SceneFile::loadNode(kSceneFile);
  stage::Timeline* timeline = stage::SceneFile::loadTimeline(kSceneFile);
  if (!root || !timeline) {
    gameLog("%s cannot be built: the main menu goes without its promotion panel", kSceneFile);
    return false;
  }
  // The members are set only after both loads have succeeded, so a failed build leaves root_ and
  // timeline_ null together, and play() then does nothing.
  root_ = root;
  timeline_ = timeline;
  root_->setPosition(480, 320);
  root_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  root_->setGlobalZOrder(kRootGlobalZ);
  addChild(root_, 0);
  // The timeline is an action and has to run on the root before play() can move anything; pausing
  // it at frame 0 holds the panel in its starting pose.
  root_->runAction(timeline_);
  timeline_->gotoFrameAndPause(0);

  ad_ = root_->getChildByName<stage::Sprite*>("ad");
  // Two nodes are named "cross", one under "ad" and one under "modal", so each is looked up
  // through its own parent.
  adCross_ = ad_ ? ad_->getChildByName("cross") : nullptr;
  // Taken before a downloaded picture is put on the sprite, because onHttpRequestCompleted sets
  // this size back afterwards.
  if (ad_) adBox_ = ad_->getContentSize();
  newImg_ = root_->getChildByName<stage::Sprite*>("newImg");
  newAppImages_ = newImg_ ? newImg_->getChildByName("newAppImages") : nullptr;
  privacyBtn_ = root_->getChildByName("privacyBtn");
  modal_ = root_->getChildByName("modal");
  if (modal_) {
    modalCross_ = modal_->getChildByName("cross");
    link_ = modal_->getChildByName("link");
    btnOk_ = modal_->getChildByName("btnOk");
  }
  if (link_) link_->setPositionX(link_->getPositionX() + kLinkShift);

  // Opacity is cleared as well as visibility because onTouchBegan judges the ad by opacity alone;
  // hiding it would not stop its touches.
  if (ad_ && !adImageReady_) {
    ad_->setVisible(false);
    ad_->setOpacity(0);
  }
  if (newImg_ && !thumbImageReady_) {
    newImg_->setVisible(false);
    newImg_->setOpacity(0);
  }
  return true;
}

// --- answers ----------------------------------------------------------------------------

void mainAd::onHttpRequestCompleted(const stage::HttpResponse* response) {
  // Counted before the checks, so failed answers are included.
  ++startRulesAnswers_;
  startRulesText_ = settings::rulesMetaResponce.get();
  // On a failure the switches, ids and stored mode keep their earlier values, and no animation is
  // started.
  if (!isRulesAnswer(response) || startRulesText_.empty() || startRulesText_ == "NULL") {
    if (newImg_) newImg_->setOpacity(0);
    showPanelIdle();
    return;
  }
  promo::StartRules rules = promo::parseStartRules(startRulesText_);
  switch1_ = rules.switch1;
  switch2_ = rules.switch2;
  newAppIds_ = rules.newAppIds;
  promotedAppId_ = rules.promotedAppId;
  // A value missing from the rules leaves the stored one as it was. loadInterAd reads these three
  // settings when it next picks the overlay's mode and times.
  if (rules.useCase) settings::useCase.set(*rules.useCase);
  if (rules.load) settings::load.set(*rules.load);
  if (rules.show) settings::show.set(*rules.show);

  std::string thumbPath = settings::newImagePath.get();
  // The new apps lead to store pages: where those lead nowhere, the picture is not shown.
  if (thumbImageReady_ && thumbPath != "NULL" && stage::host::storePagesOpen() && setImage(newImg_, thumbPath)) {
    // Picture and counter must start on the same cell, since openNewAppStorePage picks the app id
    // by cellCounter_.
    showCell(0);
    cellCounter_ = 0;
    newImg_->setVisible(true);
    newImg_->setOpacity(255);
    if (newAppImages_) {
      newAppImages_->setPosition(kNewAppFramePosition);
      newAppImages_->setVisible(true);
      newAppImages_->setOpacity(255);
    }
    animateNewApps();
  }

  // With both switches on, the privacy button and the flag are left alone. Otherwise the flag is
  // raised, and the next test lowers it again when there is no promoted app: switch1 on, switch2
  // off and an empty id end with the button shown and isAdShowing false.
  if (!(switch1_ && switch2_)) {
    setShown(privacyBtn_, true);
    settings::isAdShowing.set(true);
  }
  if (promotedAppId_.empty()) settings::isAdShowing.set(false);

  std::string adPath = settings::adImagePath.get();
  // playAfterRules is called from this branch alone, so without a usable ad picture neither the ad
  // nor the policy slides in by itself.
  if (adImageReady_ && adPath != "NULL" && setImage(ad_, adPath)) {
    // Whatever its size, the downloaded image is drawn over the ad's own box, so the open
    // ad keeps clear of the main menu's buttons and its cross stays on its corner.
    ad_->setContentSize(adBox_);
    giveTouchBack();
    later(0.1f, [this] { playAfterRules(); });
  }
}

// The switch table: which panel animation the start rules ask for.
void mainAd::playAfterRules() {
  // Both on: nothing plays. switch1 off and switch2 on: the policy opens. switch2 off: the ad
  // comes in, whatever switch1 says.
  if (switch1_ && switch2_) return;
  if (!switch1_ && switch2_) {
    showPolicy();
    return;
  }
  play(kAdIncoming);
}

// Falls back in steps: a bad answer or a promoted dialog that cannot be built goes through
// loadDefault2, which also resets the panel; a dialog that was built but has no usable picture is
// replaced by buildDefault alone, leaving the panel's state as it is.
void mainAd::onHttpRequestCompleted2(const stage::HttpResponse* response) {
  if (!isRulesAnswer(response) || !exitImageReady_) {
    loadDefault2();
    return;
  }
  exitRulesText_ = settings::rulesExitMetaResponce.get();
  if (!dialog_.buildPromoted(this)) {
    loadDefault2();
    return;
  }
  startBlock_ = false;
  dialog_.setRules(promo::parseExitRules(exitRulesText_));
  dialogOpen_ = false;
  registerKeyListener();
  std::string imagePath = settings::exitImagePath.get();
  if (imagePath == "NULL" || !dialog_.applyPromotionImage(imagePath)) dialog_.buildDefault(this);
}

// dialogOpen_ has to be cleared before showPanelIdle, whose giveTouchBack does nothing while the
// flag is set.
void mainAd::loadDefault2() {
  startBlock_ = false;
  dialogOpen_ = false;
  registerKeyListener();
  dialog_.buildDefault(this);
  showPanelIdle();
}

void mainAd::showPanelIdle() {
  setShown(privacyBtn_, true);
  giveTouchBack();
  setScaleY(1.0f);
  settings::isAdShowing.set(false);
  policyOpen_ = false;
}

// --- thumbnail --------------------------------------------------------------------------

void mainAd::animateNewApps() {
  if (!newImg_) return;
  newImg_->stopActionByTag(kCyclingTag);
  auto* cycle = stage::RepeatForever::create(stage::Sequence::create(
      stage::DelayTime::create(kCellSeconds), stage::CallFunc::create([this] {
        // The counter moves before the cell is drawn, so both name the same app at any touch. It
        // wraps after the last cell: with four apps, 3 becomes (3 + 1) % 4 = 0.
        cellCounter_ = (cellCounter_ + 1) % static_cast<int>(promo::kNewApps);
        showCell(cellCounter_);
      })));
  cycle->setTag(kCyclingTag);
  newImg_->runAction(cycle);
}

// Cells of the 300 × 300 thumbnail: 0 (0, 0), 1 (150, 0), 2 (0, 150), 3 (150, 150).
void mainAd::showCell(int cell) {
  if (!newImg_) return;
  // The remainder gives the column and the quotient the row. The division is done on integers
  // before the cast: cell 3 gives row 1, not 1.5.
  newImg_->setTextureRect(stage::Rect(kCellSize * static_cast<float>(cell % 2),
                                      kCellSize * static_cast<float>(cell / 2), kCellSize, kCellSize));
}

// The sprite keeps its old texture unless the new one loads, so callers can show the node only
// when this returns true.
bool mainAd::setImage(stage::Sprite* sprite, const std::string& path) {
  if (!sprite) return false;
  stage::Texture2D* image = stage::Director::getInstance()->getTextureCache()->addImage(path);
  if (!image) {
    gameLog("promotion image %s does not decode: not shown", path.c_str());
    return false;
  }
  sprite->setTexture(image);
  return true;
}

// --- touches ------------------------------------------------------------------------------

bool mainAd::onTouchBegan(stage::Touch* touch, stage::Event*) {
  if (startBlock_) return false;
  Vec2 world = touch->getLocation();
  if (isSceneTouchEnable()) {
    // The ad takes touches only at an opacity of 251 or more out of 255, so a hidden or half-faded
    // ad does not react.
    bool adTouchable = ad_ && ad_->getOpacity() >= kTouchableOpacity;
    // The cross is tested first because it sits on the ad's corner, where the same touch could
    // also hit the ad and open the store page.
    if (adTouchable && adCross_ && hits(adCross_, world)) {
      closeAd();
    } else if (adTouchable && hits(ad_, world)) {
      openAdStorePage();
    }
    // These tests run one after another on live state. openPolicy hides the privacy button at
    // once, so the two tests after it already see the policy as open within the same touch; the
    // privacy button must therefore not overlap OK, the cross or the link.
    if (!dialogOpen_) {
      if (isShown(newImg_) && !policyOpen_ && hits(newImg_, world)) openNewAppStorePage();
      if (isShown(privacyBtn_) && hits(privacyBtn_, world)) openPolicy();
      if (!isShown(privacyBtn_) && (hits(btnOk_, world) || hits(modalCross_, world))) closePolicy();
      if (isShown(link_) && !isShown(privacyBtn_) && hits(link_, world)) openPrivacyPage();
    }
  }
  // Outside the scene-touch test on purpose: opening the exit dialog turns scene touch off, and
  // its buttons must still answer.
  exitDialogTouch(world);
  return false;
}

// play() clears adOpen_ immediately, so a second back key does not close the ad again, while
// touch, the flag and the menu follow half a second later.
void mainAd::closeAd() {
  disableSceneTouch();
  play(kAdOutGoing);
  later(0.5f, [this] {
    giveTouchBack();
    dialogOpen_ = false;
    settings::isAdShowing.set(false);
    setMenuEnabled(true);
  });
}

void mainAd::openAdStorePage() {
  disableSceneTouch();
  openStorePage(promotedAppId_);
  play(kAdOutGoing);
  later(0.5f, [this] {
    giveTouchBack();
    settings::isAdShowing.set(false);
    setMenuEnabled(true);
  });
}

void mainAd::openNewAppStorePage() {
  disableSceneTouch();
  // The visible cell chooses the app: with cell 2 on screen, newAppIds_[2] is opened. The
  // remainder keeps the index inside the array.
  openStorePage(newAppIds_[static_cast<std::size_t>(cellCounter_) % promo::kNewApps]);
  later(0.5f, [this] {
    giveTouchBack();
    setMenuEnabled(true);
  });
}

// The player's way in. playAfterRules calls showPolicy directly and leaves isAdShowing as the
// start rules set it.
void mainAd::openPolicy() {
  disableSceneTouch();
  showPolicy();
  settings::isAdShowing.set(true);
  later(0.5f, [this] {
    giveTouchBack();
    setMenuEnabled(true);
  });
}

// The panel's buttons read this state: OK, the cross and the link act only while the
// privacy button is hidden.
void mainAd::showPolicy() {
  setShown(privacyBtn_, false);
  setShown(link_, true);
  play(kPolicyInComing);
  policyOpen_ = true;
}

void mainAd::closePolicy() {
  disableSceneTouch();
  // Showing the privacy button again is what stops OK, the cross and the link from acting, as
  // their tests require it hidden.
  setShown(privacyBtn_, true);
  setShown(link_, false);
  policyOpen_ = false;
  play(kPolicyOutGoing);
  later(0.5f, [this] {
    giveTouchBack();
    settings::isAdShowing.set(false);
    setMenuEnabled(true);
  });
}

void mainAd::openPrivacyPage() {
  setShown(link_, false);
  gameLog("current opacity = %d", link_ ? link_->getOpacity() : 0);
  gameLog("me clicked");
  disableSceneTouch();
  std::string address = promosettings::privacyPageUrl();
  if (address.empty()) {
    gameLog("no privacy page address set: the policy shipped with the game is shown");
    PrivacyPolicyPanel::show();
  } else {
    parentalgate::openURL(address);
  }
  // The panel closes the same way after either branch, without waiting for the gate or the shipped
  // policy.
  play(kPolicyOutGoing);
  policyOpen_ = false;
  setShown(privacyBtn_, true);
  later(0.2f, [this] {
    giveTouchBack();
    setMenuEnabled(true);
    settings::isAdShowing.set(false);
  });
}

// --- the exit dialog copy -------------------------------------------------------------------

void mainAd::exitDialogTouch(const Vec2& worldPoint) {
  dialog_.forEachHit(worldPoint, [this](ExitDialog::Button button) {
    switch (button) {
      case ExitDialog::Button::No:
        closeExitDialog();
        break;
      case ExitDialog::Button::Rate:
        // Cleared before the delayed giveTouchBack runs, which would otherwise leave scene touch
        // off. The promoted-app case does the same.
        dialogOpen_ = false;
        restoreBanner();
        openStorePage(promosettings::defaultPromotedAppId.get());
        touchBackAfter(0.5f, {});
        dialog_.showClosing();
        setMenuEnabled(true);
        break;
      case ExitDialog::Button::PromotedApp1:
      case ExitDialog::Button::PromotedApp2: {
        dialogOpen_ = false;
        restoreBanner();
        std::string id = dialog_.promotedAppId(button);
        // The id is copied into the closure because it runs on a later tick, when this local is
        // gone.
        touchBackAfter(0.5f, [id] { openStorePage(id); });
        dialog_.showClosing();
        setMenuEnabled(true);
        break;
      }
      case ExitDialog::Button::Yes:
        gameLog("exit dialog: leaving the game");
        stage::Director::getInstance()->end();
        stage::host::exitProcess();
        break;
    }
  });
}

// One key press closes one thing, the ad before the policy; with neither open it toggles the exit
// dialog. Before a dialog is built, the last step does nothing.
void mainAd::onKeyReleased(stage::KeyCode key, stage::Event*) {
  if (key != stage::KeyCode::Escape && key != stage::KeyCode::Backspace) return;
  if (adOpen_) {
    closeAd();
  } else if (policyOpen_) {
    closePolicy();
  } else if (dialog_.isBuilt()) {
    if (dialogOpen_) {
      closeExitDialog();
    } else {
      openExitDialog();
    }
  }
}

void mainAd::openExitDialog() {
  // Set first, so a giveTouchBack still pending from an earlier step cannot switch scene touch on
  // beneath the dialog.
  dialogOpen_ = true;
  dialog_.showOpening();
  settings::isAdShowing.set(true);
  keepMainMenuBannerFree();
  disableSceneTouch();
  setMenuEnabled(false);
}

void mainAd::closeExitDialog() {
  dialogOpen_ = false;
  restoreBanner();
  touchBackAfter(0.5f, {});
  dialog_.showClosing();
  setMenuEnabled(true);
}

// The banner part of the exit dialog's close steps; the main menu keeps its banner hidden
// and its full height once it has been shown.
void mainAd::restoreBanner() {
  // The banner is brought back first and then taken away again where it must stay hidden: on the
  // main menu the host receives "showAd" followed by "hideAd", and the layer ends at scale 1.
  loadingOverlayUp_ = settings::isOnLoading.get();
  adbridge::sendAdMessage(adbridge::kShowAd);
  setSceneScale(hostLayer_);
  if (loadingOverlayUp_ || isOnMain_) keepMainMenuBannerFree();
}

void mainAd::keepMainMenuBannerFree() {
  adbridge::sendAdMessage(adbridge::kHideAd);
  if (hostLayer_) hostLayer_->setScaleY(1.0f);
}

// --- small helpers --------------------------------------------------------------------------

void mainAd::registerKeyListener() {
  // Registered once however often a dialog is set up. With two listeners, one back key would open
  // the exit dialog and close it again.
  if (!keyListener_) keyListener_.reset(screenlisteners::listenToKeyReleased(this, kKeyPriority));
}

void mainAd::play(const char* animation) {
  // Without a timeline adOpen_ stays false, so the back key passes on to the policy or the exit
  // dialog.
  if (!timeline_) return;
  timeline_->play(animation, false);
  // One timeline moves every part of the panel, so any other animation takes the ad away.
  adOpen_ = std::string(animation) == kAdIncoming;
}

void mainAd::later(float seconds, std::function<void()> fn) {
  // The delay is an action of the panel itself, so callbacks capture this directly, unlike the
  // HTTP answers with their weak reference.
  runAction(stage::Sequence::create(stage::DelayTime::create(seconds), stage::CallFunc::create(std::move(fn))));
}

void mainAd::touchBackAfter(float seconds, std::function<void()> first) {
  // Callers with nothing to run first pass {}, an empty function, which must not be called.
  if (first) runAction(stage::CallFunc::create(std::move(first)));
  later(seconds, [this] { giveTouchBack(); });
}

// Scene touch comes back only while the exit dialog is closed.
void mainAd::giveTouchBack() {
  if (!dialogOpen_) enableSceneTouch();
}

void mainAd::setMenuEnabled(bool enabled) {
  if (menu_) menu_->setEnabled(enabled);
}
