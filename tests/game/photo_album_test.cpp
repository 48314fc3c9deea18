// photo_album_test.cpp: the parents' album over a host's album — the newest photo first,
// fitted to its box; the arrows; save, share and delete as the host offers them; the empty
// album; closing. The main menu's parents' button (shown only with an album, the album
// behind the gate) and, where no store page leads anywhere, no store buttons at all.
// Depends on: game_fixture.h (ProbeWorld, GameWorld), menus/photo_album_panel.h,
//        menus/main_menu.h, framework/parental_gate.h, stage/host.h, stage core.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/parental_gate.h"
#include "game_fixture.h"
#include "menus/main_menu.h"
#include "menus/photo_album_panel.h"
#include "stage/event.h"
#include "stage/host.h"
#include "stage/sprite.h"

using stage::KeyCode;
using stage::Vec2;

namespace {

namespace fs = std::filesystem;

Vec2 centreOf(const stage::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

// A host's album over a list of paths, recording what the panel asks of it.
struct FakeAlbum {
  std::vector<std::string> paths;
  std::vector<std::string> saved, shared;

  void install(bool save, bool share) {
    stage::host::PhotoAlbum album;
    album.photos = [this] { return paths; };
    album.remove = [this](const std::string& p) { paths.erase(std::remove(paths.begin(), paths.end(), p), paths.end()); };
    if (save) album.save = [this](const std::string& p) { saved.push_back(p); };
    if (share) album.share = [this](const std::string& p) { shared.push_back(p); };
    stage::host::setPhotoAlbum(std::move(album));
  }
};

}  // namespace

class PhotoAlbumTest : public ProbeWorld {
 protected:
  void SetUp() override {
    ProbeWorld::SetUp();
    if (HasFatalFailure()) return;
    // Three photos of different shapes: 960 x 640, 580 x 400 and 80 x 80 pictures.
    for (const char* picture : {"parentalGate/dim.png", "photoAlbum/frame.png", "photoAlbum/older.png"}) {
      fs::path to = fs::path(tempDir()) / (std::to_string(album.paths.size()) + ".png");
      fs::copy_file(fs::path(assetsDir()) / "scenes" / picture, to);
      album.paths.push_back(to.string());
    }
  }
  void TearDown() override {
    stage::host::setPhotoAlbum({});
    ProbeWorld::TearDown();
  }
  stage::Node* part(const char* name) const {
    return PhotoAlbumPanel::current()->getRoot()->getChildByName("board")->getChildByName(name);
  }
  bool shows(const char* name) const { return part(name)->isVisible(); }
  void press(const char* name) { tap(centreOf(part(name))); }

  FakeAlbum album;
};

TEST_F(PhotoAlbumTest, WithoutAnAlbumThereIsNoPanel) {
  EXPECT_EQ(PhotoAlbumPanel::show(), nullptr);
  EXPECT_TRUE(logged("no photo album on this host"));
}

TEST_F(PhotoAlbumTest, TheNewestPhotoComesFirstFittedToItsBoxAndTheArrowsStep) {
  album.install(true, true);
  PhotoAlbumPanel* panel = PhotoAlbumPanel::show();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(PhotoAlbumPanel::show(), nullptr);  // one at a time
  struct Step {
    const char* arrow;  // tapped before the check; null: none
    int shown;
    float scale;  // the photo's shape fitted into 540 x 360
    bool older, newer;
  };
  for (const Step& s : std::vector<Step>{{nullptr, 2, 4.5f, true, false},
                                         {"older", 1, 0.9f, true, true},
                                         {"older", 0, 0.5625f, false, true},
                                         {"older", 0, 0.5625f, false, true},  // hidden: nothing happens
                                         {"newer", 1, 0.9f, true, true}}) {
    SCOPED_TRACE(s.arrow ? s.arrow : "opened");
    if (s.arrow) press(s.arrow);
    EXPECT_EQ(panel->shown(), s.shown);
    ASSERT_NE(panel->photoSprite(), nullptr);
    EXPECT_FLOAT_EQ(panel->photoSprite()->getScaleX(), s.scale);
    EXPECT_EQ(panel->photoSprite()->getPosition(), PhotoAlbumPanel::kPhotoCentre);
    EXPECT_EQ(shows("older"), s.older);
    EXPECT_EQ(shows("newer"), s.newer);
    EXPECT_FALSE(shows("empty"));
  }
}

// Each button the host offers is shown, the row centred under the photo; the rest are not.
TEST_F(PhotoAlbumTest, SaveAndShareShowOnlyWhereTheHostOffersThem) {
  struct Case {
    bool save, share;
    std::vector<float> rowX;  // of save, share, delete as shown (-1: hidden)
  };
  for (const Case& c : std::vector<Case>{{true, true, {220, 410, 600}},
                                         {true, false, {315, -1, 505}},
                                         {false, false, {-1, -1, 410}}}) {
    SCOPED_TRACE(std::to_string(c.save) + std::to_string(c.share));
    album.install(c.save, c.share);
    ASSERT_NE(PhotoAlbumPanel::show(), nullptr);
    const char* names[] = {"save", "share", "delete"};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(names[i]);
      EXPECT_EQ(shows(names[i]), c.rowX[size_t(i)] >= 0);
      if (c.rowX[size_t(i)] >= 0) {
        EXPECT_FLOAT_EQ(part(names[i])->getPositionX(), c.rowX[size_t(i)]);
      }
    }
    headless().key(KeyCode::Escape);
    frames(1);
    ASSERT_EQ(PhotoAlbumPanel::current(), nullptr);
  }
  album.install(true, true);
  ASSERT_NE(PhotoAlbumPanel::show(), nullptr);
  press("older");
  press("save");
  press("share");
  EXPECT_EQ(album.saved, std::vector<std::string>{album.paths[1]});
  EXPECT_EQ(album.shared, std::vector<std::string>{album.paths[1]});
}

TEST_F(PhotoAlbumTest, DeleteShowsTheNextPhotoAndAtLastTheEmptyAlbum) {
  album.install(true, false);
  const std::vector<std::string> all = album.paths;
  PhotoAlbumPanel* panel = PhotoAlbumPanel::show();
  ASSERT_NE(panel, nullptr);
  press("older");  // the middle one
  press("delete");
  EXPECT_EQ(album.paths, (std::vector<std::string>{all[0], all[2]}));
  EXPECT_EQ(panel->shown(), 1);  // the newer one took its place
  press("delete");               // the newest: the one before it shows
  EXPECT_EQ(panel->shown(), 0);
  press("delete");
  EXPECT_TRUE(album.paths.empty());
  EXPECT_EQ(panel->shown(), -1);
  EXPECT_EQ(panel->photoSprite(), nullptr);
  EXPECT_TRUE(shows("empty"));
  for (const char* gone : {"older", "newer", "save", "share", "delete"}) EXPECT_FALSE(shows(gone)) << gone;
  press("close");
  frames(1);
  EXPECT_EQ(PhotoAlbumPanel::current(), nullptr);
}

class ParentsButtonTest : public GameWorld {
 protected:
  void TearDown() override {
    stage::host::setPackageProgress(nullptr);
    stage::host::setPhotoAlbum({});
    stage::host::setParentalGate(false);
    stage::host::setStorePagesOpen(true);
    stage::host::clearOpenedURLs();
    GameWorld::TearDown();
  }
  MainMenu* openMenu() {
    runScreen(MainMenu::createScene());
    advance(3.0f);
    return runningLayerAs<MainMenu>();
  }
  static Vec2 centreOfBox(const stage::Node* node) {
    const stage::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
  }
};

TEST_F(ParentsButtonTest, ShownOnlyWithAnAlbumWhichOpensBehindTheGate) {
  MainMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getParentsButton(), nullptr);

  FakeAlbum album;
  album.install(false, false);
  stage::host::setParentalGate(true);
  menu = openMenu();
  ASSERT_NE(menu->getParentsButton(), nullptr);
  EXPECT_EQ(menu->getParentsButton()->getPosition(), MainMenu::kParentsButtonPosition);
  EXPECT_EQ(menu->getParentsButton()->getParent(), menu);
  tap(centreOfBox(menu->getParentsButton()));
  frames(1);
  ASSERT_NE(ParentalGate::current(), nullptr);
  EXPECT_EQ(PhotoAlbumPanel::current(), nullptr);
  stage::Node* hold = ParentalGate::current()->getRoot()->getChildByName("board")->getChildByName("hold");
  touchDown(centreOf(hold));
  advance(3.1f);
  touchUp();
  EXPECT_EQ(ParentalGate::current(), nullptr);
  EXPECT_NE(PhotoAlbumPanel::current(), nullptr);
}

// In a page whose level map package (the parents' gate and album with it) has not come,
// the button waits hidden and shows once it is there.
TEST_F(ParentsButtonTest, ShownOnceTheParentsSidePackageIsThere) {
  float menus = 0.5f;
  stage::host::setPackageProgress([&menus](const std::string& name) { return name == "menus" ? menus : 1.0f; });
  FakeAlbum album;
  album.install(false, false);
  stage::host::setParentalGate(true);
  MainMenu* menu = openMenu();
  ASSERT_NE(menu->getParentsButton(), nullptr);
  EXPECT_FALSE(menu->getParentsButton()->isVisible());
  tap(centreOfBox(menu->getParentsButton()));
  frames(1);
  EXPECT_EQ(ParentalGate::current(), nullptr) << "a hidden button opens nothing";
  menus = 1.0f;
  advance(0.3f);
  EXPECT_TRUE(menu->getParentsButton()->isVisible());
  tap(centreOfBox(menu->getParentsButton()));
  frames(1);
  EXPECT_NE(ParentalGate::current(), nullptr);
}

TEST_F(ParentsButtonTest, WhereNoStorePageLeadsAnywhereMoreGamesIsNotShown) {
  stage::host::setStorePagesOpen(false);
  MainMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->getMoreGames()->isVisible());
  tap(centreOfBox(menu->getMoreGames()));
  advance(0.5f);
  EXPECT_TRUE(stage::host::openedURLs().empty());
}
