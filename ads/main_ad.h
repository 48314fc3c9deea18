// main_ad.h: the cross-promotion panel the main menu carries.
// Holds: mainAd (a loadAd) — the node tree of "mainAd.csb" (the promotion ad "ad" with
//        its "cross", the new-apps thumbnail "newImg" with its frame "newAppImages", the
//        privacy button "privacyBtn" and the policy panel "modal" with "cross", "link" and
//        "btnOk"), its timeline ("adIncoming", "adOutGoing", "policyInComing",
//        "policyOutGoing"), the start-rules answer with its switch table, the thumbnail
//        cycling through its four 150 × 150 cells every 0.7 s, the panel's touch tests and
//        the main menu's own copy of the exit dialog with its back key. The policy's link
//        opens the privacy page behind the parents' gate, or, with no address set, the
//        policy shipped with the game (PrivacyPolicyPanel).
// Touches are never claimed, so the main menu below receives every one; for the first
// 4 s (or until an exit dialog is built) the panel ignores them. Hence "mainAd.csb" lays
// the open ad (left) and the open policy panel (right) clear of the main menu's play,
// more-games and title nodes: a touch on them outside their buttons does nothing.
// Usage (main menu): auto* panel = mainAd::createmainAd(nullptr, this); addChild(panel, 30);
// Depends on: ads/load_ad.h, menus/exit_dialog.h, ads/promotion.h,
//        ads/promotion_settings.h, framework/settings_keys.h, stage/http.h, stage/host.h.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "ads/load_ad.h"
#include "menus/exit_dialog.h"
#include "stage/event.h"

namespace stage {
class HttpResponse;
class Layer;
class Menu;
class Sprite;
class Timeline;
}  // namespace stage

class mainAd : public loadAd {
 public:
  // Both return the panel autoreleased, or null when it cannot be built. `menu` may be
  // null (the main menu passes null); `layer` is the main menu.
  static mainAd* createmainAd(stage::Menu* menu, stage::Layer* layer);
  static mainAd* create(stage::Menu* menu, stage::Layer* layer);
  ~mainAd() override;

  // Start rules answer: the thumbnail, the privacy button and the ad by the switch table.
  void onHttpRequestCompleted(const stage::HttpResponse* response);
  // Exit rules answer: the promoted exit dialog, or the default one.
  void onHttpRequestCompleted2(const stage::HttpResponse* response);
  // The default exit dialog, and the panel ready for touches at once.
  void loadDefault2();
  // Forever, every 0.7 s: the next cell of the thumbnail.
  void animateNewApps();

  bool onTouchBegan(stage::Touch* touch, stage::Event* event);
  void onKeyReleased(stage::KeyCode key, stage::Event* event);

  // State, for the main menu and tests.
  bool isStartBlocked() const { return startBlock_; }
  bool isExitDialogOpen() const { return dialogOpen_; }
  bool isPolicyOpen() const { return policyOpen_; }
  bool isAdOpen() const { return adOpen_; }
  // How many start-rules answers (or failures) have been handled, so tests wait for the
  // handling itself rather than for the request.
  int startRulesAnswers() const { return startRulesAnswers_; }
  int getCellCounter() const { return cellCounter_; }
  bool getSwitch1() const { return switch1_; }
  bool getSwitch2() const { return switch2_; }
  const ExitDialog& dialog() const { return dialog_; }
  stage::Node* getRoot() const { return root_; }
  stage::Timeline* getTimeline() const { return timeline_; }
  stage::Sprite* getAd() const { return ad_; }
  stage::Node* getAdCross() const { return adCross_; }
  stage::Sprite* getNewImg() const { return newImg_; }
  stage::Node* getNewAppImages() const { return newAppImages_; }
  stage::Node* getPrivacyBtn() const { return privacyBtn_; }
  stage::Node* getModal() const { return modal_; }
  stage::Node* getModalCross() const { return modalCross_; }
  stage::Node* getLink() const { return link_; }
  stage::Node* getBtnOk() const { return btnOk_; }

  static constexpr const char* kSceneFile = "mainAd.csb";
  static constexpr float kStartBlockSeconds = 4.0f;
  static constexpr float kCellSeconds = 0.7f;
  static constexpr float kCellSize = 150;
  static constexpr float kRootGlobalZ = 20;
  static constexpr int kKeyPriority = 3;
  static constexpr uint8_t kTouchableOpacity = 251;
  static constexpr float kLinkShift = 6;

 protected:
  mainAd() = default;
  using loadAd::init;  // the layer's own init() stays visible beside this one
  bool init(stage::Menu* menu, stage::Layer* layer);

 private:
  bool buildNodes();
  void registerKeyListener();
  void showPanelIdle();   // privacy button shown, touch back, full height, nothing showing
  void showCell(int cell);
  void playAfterRules();  // the switch table
  bool setImage(stage::Sprite* sprite, const std::string& path);
  void play(const char* animation);
  void later(float seconds, std::function<void()> fn);
  // Runs first (if any) on the next tick and gives touch back after `seconds`.
  void touchBackAfter(float seconds, std::function<void()> first);
  void giveTouchBack();
  void setMenuEnabled(bool enabled);
  void keepMainMenuBannerFree();  // "hideAd" and the main menu at full height

  // The panel's own parts.
  void closeAd();
  void openAdStorePage();
  void openNewAppStorePage();
  void openPolicy();
  void showPolicy();  // privacy button hidden, link shown, "policyInComing", policy open
  void closePolicy();
  void openPrivacyPage();

  // The exit dialog copy.
  void exitDialogTouch(const stage::Vec2& worldPoint);
  void openExitDialog();
  void closeExitDialog();
  void restoreBanner();

  stage::Layer* hostLayer_ = nullptr;
  stage::Menu* menu_ = nullptr;
  stage::EventListenerTouchOneByOne* touchListener_ = nullptr;
  stage::RefPtr<stage::EventListenerKeyboard> keyListener_;  // fixed priority: removed with the panel

  // Nodes of "mainAd.csb", owned by the scene graph.
  stage::Node* root_ = nullptr;
  stage::Timeline* timeline_ = nullptr;
  stage::Sprite* ad_ = nullptr;
  stage::Node* adCross_ = nullptr;
  stage::Sprite* newImg_ = nullptr;
  stage::Node* newAppImages_ = nullptr;
  stage::Node* privacyBtn_ = nullptr;
  stage::Node* modal_ = nullptr;
  stage::Node* modalCross_ = nullptr;
  stage::Node* link_ = nullptr;
  stage::Node* btnOk_ = nullptr;
  stage::Size adBox_;  // the ad's size in the scene file: a downloaded image is drawn over it

  // Rules and flags copied at creation.
  std::string startRulesText_, exitRulesText_;
  bool isOnMain_ = false;
  int startRulesAnswers_ = 0;
  bool exitImageReady_ = false, adImageReady_ = false, thumbImageReady_ = false;
  bool switch1_ = false, switch2_ = true;
  std::array<std::string, promo::kNewApps> newAppIds_;
  std::string promotedAppId_;

  int cellCounter_ = 0;
  bool policyOpen_ = false;
  bool adOpen_ = false;
  bool startBlock_ = true;
  bool loadingOverlayUp_ = false;
  bool dialogOpen_ = false;
  ExitDialog dialog_;
};
