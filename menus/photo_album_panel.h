// photo_album_panel.h: the parents' album — the photos the host keeps, for a parent.
// Holds: PhotoAlbumPanel — a ParentOverlay built from "photoAlbum.csb" over the host's
//        album (stage::host::photoAlbum): one photo at a time in a frame, the newest
//        first; the arrows step to the older and the newer one (each shown only where
//        there is one); save and share hand the shown photo to the host and show only
//        where the host offers them; delete removes it for good and shows the next one;
//        an empty album says so. The cross and the back key close it.
//        openFromMainMenu: the main menu's parents' button — the album behind the gate.
// Depends on: framework/parent_overlay.h, framework/parental_gate.h, stage/host.h,
//        stage/sprite.h, stage/texture.h.
#pragma once
#include <string>
#include <vector>

#include "framework/parent_overlay.h"

namespace stage {
class Sprite;
}

class PhotoAlbumPanel : public ParentOverlay {
 public:
  // On the running scene showing the newest photo; null (logged) when there is no album,
  // it cannot be built or it is already up.
  static PhotoAlbumPanel* show();
  static PhotoAlbumPanel* current();
  // The album behind the parents' gate (at once when the host has the gate off).
  static void openBehindGate();
  ~PhotoAlbumPanel() override;

  static constexpr const char* kSceneFile = "photoAlbum.csb";
  // The photo fits this box in the frame, keeping its shape (board space).
  static constexpr stage::Size kPhotoBox{540, 360};
  static constexpr stage::Vec2 kPhotoCentre{410, 318};
  // The action buttons shown share the row, this far apart, centred under the photo.
  static constexpr float kButtonRowY = 62, kButtonSpacing = 190;

  // The photos in the album, oldest first, and the one shown (-1: none).
  const std::vector<std::string>& photos() const { return photos_; }
  int shown() const { return shown_; }
  stage::Sprite* photoSprite() const { return photo_; }

 private:
  friend class ParentOverlay;
  PhotoAlbumPanel() = default;
  void touchBegan(const stage::Vec2& point) override;
  void backKey() override { close(); }
  void reload(int show);
  void showPhoto(int index);
  void layOutButtons();
  void removeShown();
  void close();

  std::vector<std::string> photos_;
  int shown_ = -1;
  stage::Sprite* photo_ = nullptr;
  stage::Node* board_ = nullptr;
  stage::Node* empty_ = nullptr;
  stage::Node* older_ = nullptr;
  stage::Node* newer_ = nullptr;
  stage::Node* save_ = nullptr;
  stage::Node* share_ = nullptr;
  stage::Node* delete_ = nullptr;
  stage::Node* closeButton_ = nullptr;
};
