// exit_menu.h: the exit overlay that the level map, the snapshot screen and every
// mini-game carry.
// Holds: exitMenu (a loadAd) — turns the back key (Escape, and the Backspace that follows
//        it, on release) into a leave-the-game dialog: "exitIn" opens it, "exitOut" closes
//        it; no closes, rate opens the rate app's store page, the two promoted apps open
//        theirs, yes ends the director and the process. It keeps its screen's banner in
//        step, starts the promotion downloader, and blocks scene touch for the first 3 s.
//        The promoted layout is shown when the exit image is on disk and the exit-promotion
//        address answers 200; otherwise the default layout.
// Usage: auto* exit = exitMenu::createExitMenu(nullptr, this);
//        exit->setGlobalZOrder(10); addChild(exit, 30);
// Depends on: ads/load_ad.h, menus/exit_dialog.h, ads/promotion.h,
//        ads/promotion_settings.h, framework/settings_keys.h, stage/http.h, stage/host.h.
#pragma once
#include <functional>

#include "ads/load_ad.h"
#include "menus/exit_dialog.h"
#include "stage/event.h"

namespace stage {
class HttpResponse;
class Layer;
class Menu;
}  // namespace stage

class exitMenu : public loadAd {
 public:
  // Both return the overlay autoreleased, or null when it cannot be built. `menu` may be
  // null (every caller passes null); `layer` is the screen that carries the overlay.
  static exitMenu* createExitMenu(stage::Menu* menu, stage::Layer* layer);
  static exitMenu* create(stage::Menu* menu, stage::Layer* layer);
  ~exitMenu() override;

  // Back key: opens the dialog when closed, closes it when open; other keys do nothing.
  void onKeyReleased(stage::KeyCode key, stage::Event* event);
  // Tests no, rate, the promoted apps and yes in the space of "text"; claims (and so
  // swallows) the touch while the dialog is open.
  bool onTouchBegan(stage::Touch* touch, stage::Event* event);
  // Builds the default layout (yes and no only).
  void loadDefault();
  // Answer of the exit-promotion address: the promoted layout on 200 with the exit image
  // ready, the default layout otherwise. Null means no answer.
  void onHttpRequestCompleted(const stage::HttpResponse* response);
  void onEnterTransitionDidFinish() override;
  void exitEventHandler() {}

  // State, for screens and tests.
  bool isDialogOpen() const { return dialogOpen_; }
  bool isStarting() const { return starting_; }
  const ExitDialog& dialog() const { return dialog_; }
  stage::Layer* getHostLayer() const { return hostLayer_; }

  static constexpr float kStartBlockSeconds = 3.0f;
  static constexpr float kTouchBackSeconds = 0.5f;
  static constexpr int kKeyPriority = 3;

 protected:
  exitMenu() = default;
  using loadAd::init;  // the layer's own init() stays visible beside this one
  bool init(stage::Menu* menu, stage::Layer* layer);

 private:
  void registerKeyListener();
  void openDialog();
  void closeDialog();          // the close steps: banner, touch back after 0.5 s, "exitOut"
  void restoreBanner();        // the banner part of the close steps
  void keepHostBannerFree();   // "hideAd" and the host layer at full height
  // Runs [first (if any); wait; touch back] on the overlay.
  void touchBackAfter(float seconds, std::function<void()> first = {});
  void giveTouchBack();
  void onRate();
  void onPromotedApp(ExitDialog::Button app);
  void onYes();
  void setMenuEnabled(bool enabled);

  stage::Layer* hostLayer_ = nullptr;
  stage::Menu* menu_ = nullptr;
  stage::EventListenerTouchOneByOne* touchListener_ = nullptr;
  stage::RefPtr<stage::EventListenerKeyboard> keyListener_;  // fixed priority: removed with the overlay
  ExitDialog dialog_;
  bool dialogOpen_ = false;
  bool starting_ = true;
  bool loadingOverlayUp_ = false;
  bool exitImageReady_ = false;
};
