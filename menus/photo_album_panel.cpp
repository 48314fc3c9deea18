// photo_album_panel.cpp: the parents' album — reading the host's album, showing one photo,
// stepping, saving, sharing, deleting and closing.
// Depends on: menus/photo_album_panel.h, framework/game_log.h, framework/parental_gate.h,
//        stage/director.h, stage/host.h, stage/sprite.h, stage/texture.h.
#include "menus/photo_album_panel.h"

#include <algorithm>

#include "framework/game_log.h"
#include "framework/parental_gate.h"
#include "stage/director.h"
#include "stage/host.h"
#include "stage/sprite.h"
#include "stage/texture.h"

namespace {

// The panel now up, or null; it does not own it. open() gets it to refuse a second panel, and
// close() and the destructor clear it.
PhotoAlbumPanel* upNow = nullptr;

stage::TextureCache* textures() { return stage::Director::getInstance()->getTextureCache(); }

}  // namespace

PhotoAlbumPanel* PhotoAlbumPanel::show() {
  if (!stage::host::hasPhotoAlbum()) {
    gameLog("no photo album on this host");
    return nullptr;
  }
  PhotoAlbumPanel* panel = open(upNow, "photo album already shown");
  if (!panel) return nullptr;
  panel->board_ = panel->part("board");
  panel->empty_ = panel->part("board/empty");
  panel->older_ = panel->part("board/older");
  panel->newer_ = panel->part("board/newer");
  panel->save_ = panel->part("board/save");
  panel->share_ = panel->part("board/share");
  panel->delete_ = panel->part("board/delete");
  panel->closeButton_ = panel->part("board/close");
  // Comes after the parts are looked up, because it puts the photo on board_ and sets the arrows
  // and buttons.
  panel->reload(-1);
  gameLog("photo album shown: %d photos", static_cast<int>(panel->photos_.size()));
  return panel;
}

PhotoAlbumPanel* PhotoAlbumPanel::current() { return upNow; }

void PhotoAlbumPanel::openBehindGate() { parentalgate::behindGate("the photo album", [] { show(); }); }

PhotoAlbumPanel::~PhotoAlbumPanel() {
  // close() clears upNow before this panel is destroyed, so a newer panel may already be recorded
  // there; the check keeps it.
  if (upNow == this) upNow = nullptr;
}

// The host's list read again; `show` is the index to show (-1: the newest), kept in range.
void PhotoAlbumPanel::reload(int show) {
  stage::host::PhotoAlbum album = stage::host::photoAlbum();
  // A host without a photo list counts as an empty album.
  photos_ = album.photos ? album.photos() : std::vector<std::string>{};
  int last = static_cast<int>(photos_.size()) - 1;
  // With five photos, deleting index 4 leaves last = 3, so min(4, 3) shows 3; deleting index 2
  // keeps 2, now the next newer photo. An empty list gives -1, the empty album.
  showPhoto(show < 0 ? last : std::min(show, last));
}

// The index must be -1 or lie within photos_. photos_ must still be the list shown_ refers to, or
// the wrong texture would be released.
void PhotoAlbumPanel::showPhoto(int index) {
  if (photo_) {
    std::string previous = shown_ >= 0 && shown_ < int(photos_.size()) ? photos_[size_t(shown_)] : "";
    // The sprite goes before its texture is dropped from the cache, where the photo's path is the
    // key.
    photo_->removeFromParent();
    photo_ = nullptr;
    if (!previous.empty()) textures()->removeTextureForKey(previous);  // a photo is large: one in memory
  }
  shown_ = index;
  if (index >= 0 && board_) {
    photo_ = stage::Sprite::create(photos_[size_t(index)]);
    if (photo_) {
      const stage::Size size = photo_->getContentSize();
      // The smaller ratio keeps the whole photo inside the box: 1080 × 1920 gives min(0.5, 0.1875)
      // = 0.1875, so 202.5 × 360. Small photos are enlarged, and the floor of 1 prevents a
      // division by zero.
      float fit = std::min(kPhotoBox.width / std::max(1.0f, size.width), kPhotoBox.height / std::max(1.0f, size.height));
      photo_->setScale(fit);
      photo_->setPosition(kPhotoCentre);
      photo_->setName("photo");
      photo_->setGlobalZOrder(kGlobalZ);
      board_->addChild(photo_, 2);
    } else {
      // shown_ keeps the index, so an unreadable photo can still be stepped past or deleted.
      gameLog("photo %s cannot be shown", photos_[size_t(index)].c_str());
    }
  }
  if (empty_) empty_->setVisible(index < 0);
  // Of three photos, index 0 shows only the newer arrow, 1 both and 2 only the older; -1 hides
  // both.
  if (older_) older_->setVisible(index > 0);
  if (newer_) newer_->setVisible(index >= 0 && index + 1 < int(photos_.size()));
  layOutButtons();
}

void PhotoAlbumPanel::layOutButtons() {
  stage::host::PhotoAlbum album = stage::host::photoAlbum();
  const bool any = shown_ >= 0;
  std::vector<stage::Node*> row;
  for (auto [button, offered] : {std::pair{save_, bool(album.save)}, std::pair{share_, bool(album.share)},
                                 std::pair{delete_, bool(album.remove)}}) {
    if (!button) continue;
    button->setVisible(any && offered);
    if (any && offered) row.push_back(button);
  }
  // Three buttons stand at x = 220, 410 and 600, two at 315 and 505, and a single one at 410.
  float x = kPhotoCentre.x - kButtonSpacing * float(row.size() - 1) / 2;
  for (stage::Node* button : row) {
    button->setPosition(x, kButtonRowY);
    x += kButtonSpacing;
  }
}

void PhotoAlbumPanel::touchBegan(const stage::Vec2& point) {
  // Tested before the check for a shown photo, so an empty album can still be closed.
  if (hits(closeButton_, point)) return close();
  if (shown_ < 0) return;
  const std::string path = photos_[size_t(shown_)];
  stage::host::PhotoAlbum album = stage::host::photoAlbum();
  if (hits(older_, point)) {
    click();
    showPhoto(shown_ - 1);
  } else if (hits(newer_, point)) {
    click();
    showPhoto(shown_ + 1);
  } else if (hits(save_, point) && album.save) {
    click();
    gameLog("photo album: saving %s", path.c_str());
    album.save(path);
  } else if (hits(share_, point) && album.share) {
    click();
    gameLog("photo album: sharing %s", path.c_str());
    album.share(path);
  } else if (hits(delete_, point) && album.remove) {
    click();
    removeShown();
  }
}

// The next newer photo takes the deleted one's place, or the one before when it was the newest.
void PhotoAlbumPanel::removeShown() {
  const std::string path = photos_[size_t(shown_)];
  // Path and index are copied first, because showPhoto(-1) resets shown_ and reload() replaces
  // photos_.
  int at = shown_;
  showPhoto(-1);  // its texture goes first
  gameLog("photo album: deleting %s", path.c_str());
  stage::host::photoAlbum().remove(path);
  // The list comes from the host again, so a photo it failed to delete stays in the album.
  reload(at);
}

void PhotoAlbumPanel::close() {
  click();
  showPhoto(-1);
  gameLog("photo album closed");
  // Cleared before dismiss(), so a new album can be opened without waiting for this one's
  // destructor.
  upNow = nullptr;
  dismiss();
}
