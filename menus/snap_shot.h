// snap_shot.h: the photo snapshot screen at the end of the day.
// Holds: GamePlaySceneSnapShot — the photo "GalleryImageName.png" from the writable folder
//        over the whole design area (scaled by window size ÷ photo size in x and y), home
//        at (84, 290) back to the main menu and retry at (84, 150) to mini-game 10 from its
//        beginning, both pulsing, and the exit-dialog overlay. A photo that cannot be
//        loaded is logged once and replaced by a plain background; the buttons still work.
//        Each button is disabled once pressed and every listener goes at the hand-over.
// Depends on: ads/load_ad.h (the base chain), framework/screen_factory.h, stage/menu.h.
#pragma once
#include "ads/load_ad.h"
#include "framework/screen_factory.h"

namespace stage {
class MenuItemImage;
class Node;
class Ref;
}  // namespace stage

class GamePlaySceneSnapShot : public loadAd {
 public:
  KESTRAWIN_SCREEN_FACTORIES(GamePlaySceneSnapShot)

  static constexpr const char* kPhotoFile = "GalleryImageName.png";
  static constexpr stage::Vec2 kHomePosition{84, 290};
  static constexpr stage::Vec2 kRetryPosition{84, 150};
  static constexpr int kPhotoZ = 0, kMenuZ = 5, kExitMenuZ = 30;
  static constexpr float kExitMenuGlobalZ = 10.0f;
  static constexpr int kRetrySceneNumber = 10;

  bool init() override;
  // The buttons' call-back: the click, then home or retry.
  void eventHandler(stage::Ref* sender);

  // For tests.
  stage::MenuItemImage* getHomeButton() const { return home_; }
  stage::MenuItemImage* getRetryButton() const { return retry_; }
  // The photo sprite, or the plain background standing in for it.
  stage::Node* getPhoto() const { return photo_; }
  bool showsPhoto() const { return photoLoaded_; }
  stage::Node* getExitMenu() const { return exitMenu_; }

 protected:
  GamePlaySceneSnapShot() = default;

 private:
  stage::MenuItemImage* makeButton(const char* image, stage::Vec2 position, const char* name);
  void addPhoto();
  void addPlainBackground();
  void leaveFor(stage::MenuItemImage* pressed, stage::Scene* (*buildNext)());

  stage::MenuItemImage* home_ = nullptr;
  stage::MenuItemImage* retry_ = nullptr;
  stage::Node* photo_ = nullptr;
  stage::Node* exitMenu_ = nullptr;
  bool photoLoaded_ = false;
};
