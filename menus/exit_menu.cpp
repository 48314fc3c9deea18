// exit_menu.cpp: the exit overlay — start block, banner, layouts, back key and buttons.
// Depends on: menus/exit_menu.h, menus/exit_dialog.h, ads/promotion.h,
//        ads/promotion_settings.h, ads/ad_bridge.h, framework/settings_keys.h,
//        framework/game_log.h, framework/screen_listeners.h, stage core (actions, director,
//        events, menu), stage/http.h, stage/host.h.
#include "menus/exit_menu.h"

#include <new>
#include <vector>

#include "ads/ad_bridge.h"
#include "ads/promotion.h"
#include "ads/promotion_settings.h"
#include "framework/game_log.h"
#include "framework/screen_listeners.h"
#include "framework/settings_keys.h"
#include "stage/action.h"
#include "stage/director.h"
#include "stage/host.h"
#include "stage/http.h"
#include "stage/menu.h"

// Holds back touches while the overlay starts, then runs a leave-the-game dialog from the back key
// and from taps. init either builds the default layout at once or sends a request whose answer
// lands in onHttpRequestCompleted; both routes end with a key listener and a closed dialog.
// dialogOpen_ is the shared state: the open and close steps set it, onTouchBegan claims touches by
// it, and giveTouchBack refuses while it is true. Closing by no, rate or a promoted app restores
// the banner and returns scene touch after a delay.
exitMenu* exitMenu::createExitMenu(stage::Menu* menu, stage::Layer* layer) { return create(menu, layer); }

exitMenu* exitMenu::create(stage::Menu* menu, stage::Layer* layer) {
  exitMenu* overlay = new (std::nothrow) exitMenu();
  return screenfactory::adoptScreen(overlay, overlay && overlay->init(menu, layer));
}

exitMenu::~exitMenu() {
  if (keyListener_) stage::Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener_.get());
}

bool exitMenu::init(stage::Menu* menu, stage::Layer* layer) {
  if (!stage::Layer::init()) return false;
  menu_ = menu;
  hostLayer_ = layer;
  loadingOverlayUp_ = settings::isOnLoading.get();
  exitImageReady_ = settings::downloadExitImageComplete.get();

  touchListener_ = screenlisteners::listenToTouchBegan(this);

  Promotion::instance()->callForLinks();

  adbridge::sendAdMessage(adbridge::kShowAd);
  setSceneScale(hostLayer_);
  if (loadingOverlayUp_) keepHostBannerFree();

  starting_ = true;
  dialog_.clear();
  disableSceneTouch();
  // The layout code clears starting_ itself when it finishes first; this timer clears it when the
  // answer takes longer than 3 s.
  runAction(stage::Sequence::create(stage::DelayTime::create(kStartBlockSeconds), stage::CallFunc::create([this] {
                                      starting_ = false;
                                      giveTouchBack();
                                    })));

  if (!exitImageReady_) {
    loadDefault();
  } else {
    // The answer can arrive after the overlay is gone, so the callback holds a weak reference and
    // does nothing once that reads null.
    stage::WeakRef<exitMenu> self(this);
    requestPromotionText(promosettings::exitPromotionUrl(), [self](const stage::HttpResponse* response) {
      if (exitMenu* overlay = self.get()) overlay->onHttpRequestCompleted(response);
    });
  }
  return true;
}

void exitMenu::onEnterTransitionDidFinish() { stage::Layer::onEnterTransitionDidFinish(); }

void exitMenu::loadDefault() {
  starting_ = false;
  dialogOpen_ = false;
  registerKeyListener();
  dialog_.buildDefault(this);
}

void exitMenu::onHttpRequestCompleted(const stage::HttpResponse* response) {
  if (!isRulesAnswer(response) || !exitImageReady_) {
    loadDefault();
    return;
  }
  std::string rulesText = settings::rulesExitMetaResponce.get();
  if (!dialog_.buildPromoted(this)) {
    loadDefault();
    return;
  }
  starting_ = false;
  dialog_.setRules(promo::parseExitRules(rulesText));
  dialogOpen_ = false;
  registerKeyListener();
  std::string imagePath = settings::exitImagePath.get();
  // The stored word "NULL" counts as no image and is not tried as a path. buildDefault alone is
  // enough here, because the flags and the key listener are already set.
  if (imagePath == "NULL" || !dialog_.applyPromotionImage(imagePath)) dialog_.buildDefault(this);
}

void exitMenu::registerKeyListener() {
  // Both layout routes come here, so an existing listener is kept; a second one would handle the
  // same key release again and toggle the dialog straight back.
  if (!keyListener_) keyListener_.reset(screenlisteners::listenToKeyReleased(this, kKeyPriority));
}

void exitMenu::onKeyReleased(stage::KeyCode key, stage::Event*) {
  if (key != stage::KeyCode::Escape && key != stage::KeyCode::Backspace) return;
  // Without a layout nothing would be visible, yet openDialog would still switch off scene touch
  // and the menu.
  if (!dialog_.isBuilt()) return;
  if (dialogOpen_) {
    closeDialog();
  } else {
    openDialog();
  }
}

void exitMenu::openDialog() {
  dialogOpen_ = true;
  dialog_.showOpening();
  keepHostBannerFree();
  disableSceneTouch();
  setMenuEnabled(false);
}

void exitMenu::closeDialog() {
  dialogOpen_ = false;
  restoreBanner();
  // dialogOpen_ must be false before the delay ends, since giveTouchBack checks it then; reopening
  // within the 0.5 s sets it again, and the pending step leaves touch off.
  touchBackAfter(kTouchBackSeconds);
  dialog_.showClosing();
  setMenuEnabled(true);
}

void exitMenu::restoreBanner() {
  // Read again because it may have changed since init. If it is set, the show message is followed
  // at once by the hide message and the host returns to full height.
  loadingOverlayUp_ = settings::isOnLoading.get();
  adbridge::sendAdMessage(adbridge::kShowAd);
  setSceneScale(hostLayer_);
  if (loadingOverlayUp_) keepHostBannerFree();
}

void exitMenu::keepHostBannerFree() {
  adbridge::sendAdMessage(adbridge::kHideAd);
  if (hostLayer_) hostLayer_->setScaleY(1.0f);
}

void exitMenu::touchBackAfter(float seconds, std::function<void()> first) {
  std::vector<stage::FiniteTimeAction*> steps;
  if (first) steps.push_back(stage::CallFunc::create(std::move(first)));
  steps.push_back(stage::DelayTime::create(seconds));
  steps.push_back(stage::CallFunc::create([this] { giveTouchBack(); }));
  runAction(stage::Sequence::create(steps));
}

// Scene touch comes back only while the dialog is closed: a timer that fires after the
// dialog was opened again must not let touches reach the screen behind it.
void exitMenu::giveTouchBack() {
  if (!dialogOpen_) enableSceneTouch();
}

// While the dialog is open the touch is claimed, so the listener swallows it: nothing under
// the dialog (the popup's buttons, a menu, the screen) sees it, not even the tap on "no"
// that closes it.
bool exitMenu::onTouchBegan(stage::Touch* touch, stage::Event*) {
  if (starting_) return false;
  // Taken before the hit test because the handlers clear dialogOpen_; reading the flag afterwards
  // would give false for the tap that closes the dialog.
  const bool wasOpen = dialogOpen_;
  dialog_.forEachHit(touch->getLocation(), [this](ExitDialog::Button button) {
    switch (button) {
      case ExitDialog::Button::No: closeDialog(); break;
      case ExitDialog::Button::Rate: onRate(); break;
      case ExitDialog::Button::PromotedApp1:
      case ExitDialog::Button::PromotedApp2: onPromotedApp(button); break;
      case ExitDialog::Button::Yes: onYes(); break;
    }
  });
  return wasOpen;
}

void exitMenu::onRate() {
  dialogOpen_ = false;
  restoreBanner();
  openStorePage(promosettings::rateAppId.get());
  touchBackAfter(kTouchBackSeconds);
  dialog_.showClosing();
  setMenuEnabled(true);
}

void exitMenu::onPromotedApp(ExitDialog::Button app) {
  dialogOpen_ = false;
  restoreBanner();
  // The id is worked out now and copied into the deferred step, so it matches the row on show even
  // if showOpening later picks another.
  std::string id = dialog_.promotedAppId(app);
  touchBackAfter(kTouchBackSeconds, [id] { openStorePage(id); });
  dialog_.showClosing();
  setMenuEnabled(true);
}

void exitMenu::onYes() {
  gameLog("exit dialog: leaving the game");
  stage::Director::getInstance()->end();
  stage::host::exitProcess();
}

void exitMenu::setMenuEnabled(bool enabled) {
  if (menu_) menu_->setEnabled(enabled);
}
