// exit_menu_test.cpp: the exit overlay on a plain screen — start block, banner, both
// layouts, the back key, the buttons and the promoted rows.
// Depends on: promo_world.h, menus/exit_menu.h, stage core, stage/scene_file.h.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/settings_keys.h"
#include "menus/exit_menu.h"
#include "promo_world.h"
#include "stage/director.h"
#include "stage/event.h"
#include "stage/host.h"
#include "stage/menu.h"
#include "stage/scene.h"
#include "stage/sprite.h"
#include "stage/timeline.h"

using stage::KeyCode;
using stage::Vec2;

// Tests arrange settings and the server first, then call carry(), because the overlay is built
// there and reads what it finds. After that they drive it with keys and taps and move time with
// advance(), so timing checks need no real waiting; waitFor() is for answers that come over the
// loopback server.
class ExitMenuTest : public PromoWorld {
 protected:
  // A plain screen carrying the overlay as the level map does.
  // With `withMenu`, a menu of the screen is handed to the overlay.
  exitMenu* carry(bool withMenu = false) {
    // A second call builds a fresh screen and points host and overlay at the new nodes, so
    // pointers kept from an earlier call belong to the screen that was replaced.
    stage::Scene* scene = stage::Scene::create();
    host = stage::Layer::create();
    scene->addChild(host);
    runScreen(scene);
    finishTransition();  // a screen built before in the same test fades out first
    stage::Menu* menu = nullptr;
    if (withMenu) {
      menu = stage::Menu::create();
      host->addChild(menu);
      hostMenu = menu;
    }
    // The menu is null unless withMenu was asked for, so the overlay has to work without a menu to
    // switch off.
    overlay = exitMenu::createExitMenu(menu, host);
    EXPECT_NE(overlay, nullptr);
    overlay->setGlobalZOrder(10);
    host->addChild(overlay, 30);
    frames(1);
    return overlay;
  }

  // The event lives on the stack and is dispatched before the function returns, so a test can
  // check the dialog straight after a key without running a frame.
  void key(KeyCode code, bool pressed) {
    stage::EventKeyboard event(code, pressed);
    stage::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
  }
  // Sends press and release together, since it is the release that toggles the dialog; one call
  // opens a closed dialog and closes an open one.
  void back(KeyCode code = KeyCode::Escape) {
    key(code, true);
    key(code, false);
  }

  // A node's position is in its parent's coordinates, so the conversion goes through the parent;
  // the node must therefore be attached to one.
  static Vec2 worldOf(const stage::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
  // Judges the node's position point against the 960 by 640 screen, edges included, and not its
  // box: a button at x = -1 counts as off screen even if half of it would show.
  static bool onScreen(const stage::Node* node) {
    Vec2 p = worldOf(node);
    return p.x >= 0 && p.x <= 960 && p.y >= 0 && p.y <= 640;
  }

  // The promoted layout: the exit image on disk and the exit-promotion address answering.
  void preparePromoted(const std::string& rules) {
    // Kept in a member so that it goes on answering after this helper returns. Paths other than
    // /exit get 404, which the notFound case further down relies on.
    server = std::make_unique<testsupport::LoopbackHttpServer>([](const std::string& path) {
      return path == "/exit" ? testsupport::Reply{200, "ok"} : testsupport::Reply{404, ""};
    });
    promosettings::exitPromotionAddress.set(server->url("/exit"));
    // The image is a sheet of 200-pixel cells, two across, as the later checks of a 400-pixel
    // texture and 200 by 200 rectangles show. A failed ASSERT here leaves this helper only; the
    // calling test runs on.
    ASSERT_TRUE(promotest::writeCellImage(tempDir() + "exitImage.png", 200));
    settings::exitImagePath.set(tempDir() + "exitImage.png");
    settings::downloadExitImageComplete.set(true);
    settings::rulesExitMetaResponce.set(rules);
  }

  // Half a second is enough for the dialog to slide in, so the buttons can be tapped where they
  // then stand. Call it with the dialog closed, because the back key toggles.
  void openAndWait() {
    back();
    advance(0.5f);
  }

  void TearDown() override {
    // The base tears down first, while the server still stands, and the server is dropped
    // afterwards.
    PromoWorld::TearDown();
    server.reset();
  }

  stage::Layer* host = nullptr;
  stage::Menu* hostMenu = nullptr;
  exitMenu* overlay = nullptr;
  std::unique_ptr<testsupport::LoopbackHttpServer> server;
  // Four ids make two rows of two: row 0 promotes a.one and b.two, row 1 promotes c.three and
  // d.four.
  const std::string rules = "<ids>a.one,b.two,c.three,d.four</ids><img>http://127.0.0.1/x.png</img>";
};

TEST_F(ExitMenuTest, SceneTouchIsBlockedForTheFirstThreeSeconds) {
  carry();
  ASSERT_TRUE(overlay->dialog().isBuilt());  // the default layout is ready at once
  EXPECT_FALSE(overlay->isStarting());
  EXPECT_FALSE(Animations::isSceneTouchEnable());
  // The two steps bracket the limit: at 2.9 s touch must still be off, at 3.1 s it must be on.
  advance(2.9f);
  EXPECT_FALSE(Animations::isSceneTouchEnable());
  advance(0.2f);
  EXPECT_TRUE(Animations::isSceneTouchEnable());
}

TEST_F(ExitMenuTest, WhileTheLayoutIsAwaitedTheOverlayIgnoresTouchesForThreeSeconds) {
  preparePromoted(rules);
  // Takes the place of the answering server from preparePromoted() with one that holds its reply
  // back. The address has to be set again because it comes from the new server.
  server = std::make_unique<testsupport::LoopbackHttpServer>([](const std::string&) { return promotest::kHeldBack; });
  promosettings::exitPromotionAddress.set(server->url("/exit"));
  carry();
  advance(2.9f);
  EXPECT_TRUE(overlay->isStarting());
  EXPECT_FALSE(overlay->dialog().isBuilt());
  back();
  EXPECT_FALSE(overlay->isDialogOpen());  // no key listener before a layout exists
  advance(0.2f);
  EXPECT_FALSE(overlay->isStarting());
}

TEST_F(ExitMenuTest, AStalledExitPromotionAnswerGivesTheDefaultLayoutWithinSeconds) {
  preparePromoted(rules);
  server = std::make_unique<testsupport::LoopbackHttpServer>([](const std::string&) { return promotest::kHeldBack; });
  promosettings::exitPromotionAddress.set(server->url("/exit"));
  carry();
  // The wait is bounded by 8, so an overlay that hung on the silent server would fail here rather
  // than stall the run.
  ASSERT_TRUE(waitFor([&] { return overlay->dialog().isBuilt(); }, 8));
  EXPECT_FALSE(overlay->dialog().isPromoted());
  back();
  EXPECT_TRUE(overlay->isDialogOpen());  // the back key is live
}

TEST_F(ExitMenuTest, DefaultLayoutRestsClosedOffScreen) {
  carry();
  const ExitDialog& dialog = overlay->dialog();
  ASSERT_TRUE(dialog.isBuilt());
  EXPECT_EQ(dialog.root()->getPosition(), Vec2(480, 320));
  EXPECT_EQ(dialog.root()->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
  EXPECT_FLOAT_EQ(dialog.root()->getGlobalZOrder(), 20);
  // Frame 0 of the timeline is the closed pose, which is why both buttons are expected off screen
  // below.
  EXPECT_EQ(dialog.timeline()->getCurrentFrame(), 0);
  EXPECT_FLOAT_EQ(dialog.text()->getChildByName("Sprite_1")->getPositionY(), 210 + 80);
  EXPECT_NE(dialog.yes(), nullptr);
  EXPECT_NE(dialog.no(), nullptr);
  EXPECT_EQ(dialog.rate(), nullptr);
  EXPECT_EQ(dialog.promotedApp1(), nullptr);
  EXPECT_FALSE(onScreen(dialog.yes()));
  EXPECT_FALSE(onScreen(dialog.no()));
  EXPECT_EQ(countSent("showAd"), 1u);
}

TEST_F(ExitMenuTest, BackTwiceOpensClosesAndGivesTouchBackHalfASecondLater) {
  carry(true);
  stage::Menu* menu = hostMenu;
  advance(3.1f);
  // Drops the showAd sent at creation; without this the exact comparison with a lone hideAd, and
  // the later count of one showAd, would not hold.
  clearRecords();

  back(KeyCode::Escape);
  EXPECT_TRUE(overlay->isDialogOpen());
  EXPECT_FALSE(Animations::isSceneTouchEnable());
  EXPECT_FALSE(menu->isEnabled());
  EXPECT_EQ(sentNames(), std::vector<std::string>{"hideAd"});
  advance(0.5f);
  EXPECT_TRUE(onScreen(overlay->dialog().yes()));
  EXPECT_TRUE(onScreen(overlay->dialog().no()));

  // Closes with the other back key, so the pair of keys is shown to work in either role.
  back(KeyCode::Backspace);
  EXPECT_FALSE(overlay->isDialogOpen());
  EXPECT_TRUE(menu->isEnabled());
  EXPECT_EQ(countSent("showAd"), 1u);
  // Checks at 0.4 s and 0.6 s after closing lie on both sides of the half second for which touch
  // stays off.
  advance(0.4f);
  EXPECT_FALSE(Animations::isSceneTouchEnable());
  advance(0.2f);
  EXPECT_TRUE(Animations::isSceneTouchEnable());
  EXPECT_FALSE(onScreen(overlay->dialog().yes()));
}

TEST_F(ExitMenuTest, OnlyTheBackKeysOnReleaseOpenTheDialog) {
  carry();
  key(KeyCode::Escape, true);
  key(KeyCode::Enter, false);
  key(KeyCode::Space, false);
  EXPECT_FALSE(overlay->isDialogOpen());
  // A release with no press before it is enough to open the dialog, while the Escape press and the
  // releases of other keys above were not.
  key(KeyCode::Backspace, false);
  EXPECT_TRUE(overlay->isDialogOpen());
}

TEST_F(ExitMenuTest, ClosedDialogButtonsCannotBeTouched) {
  carry();
  advance(3.1f);
  openAndWait();
  // The points are read while the dialog is open, since the buttons leave the screen on closing;
  // the taps below aim at where they used to be.
  Vec2 yes = worldOf(overlay->dialog().yes()), no = worldOf(overlay->dialog().no());
  back();
  advance(1.0f);

  tap(yes);
  tap(no);
  frames(2);
  EXPECT_EQ(exits, 0);
  EXPECT_FALSE(stage::Director::getInstance()->isEnded());
  // Touch is back on by now, so the taps were not ignored merely because the scene was still
  // blocked.
  EXPECT_TRUE(Animations::isSceneTouchEnable());
}

TEST_F(ExitMenuTest, NoClosesTheDialog) {
  carry();
  advance(3.1f);
  openAndWait();
  tap(worldOf(overlay->dialog().no()));
  EXPECT_FALSE(overlay->isDialogOpen());
  advance(0.6f);
  EXPECT_TRUE(Animations::isSceneTouchEnable());
  EXPECT_EQ(exits, 0);
}

TEST_F(ExitMenuTest, YesEndsTheDirectorAndTheProcess) {
  carry();
  advance(3.1f);
  openAndWait();
  tap(worldOf(overlay->dialog().yes()));
  EXPECT_EQ(exits, 1);
  EXPECT_TRUE(stage::Director::getInstance()->isEnded());
}

TEST_F(ExitMenuTest, TouchStaysWithTheDialogWhenItOpensDuringTheStartBlock) {
  carry();
  // Opens at 1.0 s, inside the three-second block. The next step reaches 3.5 s, so the block's end
  // at 3.0 s must not hand touch back under an open dialog.
  advance(1.0f);
  back();
  advance(2.5f);  // the start block has run out while the dialog is open
  EXPECT_TRUE(overlay->isDialogOpen());
  EXPECT_FALSE(Animations::isSceneTouchEnable());
  back();
  advance(0.6f);
  EXPECT_TRUE(Animations::isSceneTouchEnable());
}

TEST_F(ExitMenuTest, BannerFollowsTheDialog) {
  settings::scaleY.set(true);
  settings::adData.set(64);  // a 640-pixel scene: 0.9
  carry();
  // The scene is squashed by the banner's share of its height: 1 - 64/640 = 0.9. Opening the
  // dialog hides the banner and gives the full 1.0 back.
  EXPECT_FLOAT_EQ(host->getScaleY(), 0.9f);
  openAndWait();
  EXPECT_FLOAT_EQ(host->getScaleY(), 1.0f);
  back();
  EXPECT_FLOAT_EQ(host->getScaleY(), 0.9f);

  settings::isOnLoading.set(true);  // the loading overlay came up meanwhile
  openAndWait();
  // Cleared after the opening, so the hideAd checked below comes from the closing and not from the
  // opening.
  clearRecords();
  back();
  EXPECT_FLOAT_EQ(host->getScaleY(), 1.0f);
  EXPECT_EQ(sentNames().back(), "hideAd");
}

TEST_F(ExitMenuTest, LoadingOverlayAtCreationKeepsTheBannerHidden) {
  settings::scaleY.set(true);
  settings::adData.set(64);
  settings::isOnLoading.set(true);
  carry();
  EXPECT_FLOAT_EQ(host->getScaleY(), 1.0f);
  EXPECT_EQ(sentNames().back(), "hideAd");
}

TEST_F(ExitMenuTest, PromotedLayoutShowsTheExitImage) {
  preparePromoted(rules);
  carry();
  ASSERT_TRUE(waitFor([&] { return overlay->dialog().isPromoted(); }));
  const ExitDialog& dialog = overlay->dialog();
  EXPECT_NE(dialog.rate(), nullptr);
  EXPECT_EQ(dialog.promotedApp1()->getTexture()->getPixelsWide(), 400);
  // Both sprites share one sheet and differ in the rectangle they show, so a row can change
  // without loading another image.
  EXPECT_EQ(dialog.promotedApp2()->getTexture(), dialog.promotedApp1()->getTexture());
  EXPECT_EQ(dialog.rules().appIds[3], "d.four");
  EXPECT_FALSE(overlay->isStarting());
  EXPECT_FALSE(onScreen(dialog.rate()));
}

// Where no store page leads anywhere, rate and the promoted apps are not shown: tapping
// where they are opens nothing.
TEST_F(ExitMenuTest, WithoutStorePagesThePromotedLayoutShowsNoStoreButtons) {
  // This switch belongs to the host and not to the fixture, so it is put back at the end for the
  // tests that follow.
  stage::host::setStorePagesOpen(false);
  stage::host::clearOpenedURLs();
  preparePromoted(rules);
  carry();
  ASSERT_TRUE(waitFor([&] { return overlay->dialog().isPromoted(); }));
  const ExitDialog& dialog = overlay->dialog();
  EXPECT_EQ(dialog.rate(), nullptr);
  EXPECT_FALSE(dialog.promotedApp1()->isVisible());
  EXPECT_FALSE(dialog.promotedApp2()->isVisible());
  openAndWait();
  // A hidden sprite keeps its position, so the tap lands exactly where the promoted app would have
  // been.
  tap(worldOf(dialog.promotedApp1()));
  advance(0.6f);
  EXPECT_TRUE(stage::host::openedURLs().empty());
  EXPECT_TRUE(overlay->isDialogOpen());
  stage::host::setStorePagesOpen(true);
}

TEST_F(ExitMenuTest, EachOpeningShowsARowWithItsAppIds) {
  preparePromoted(rules);
  carry();
  ASSERT_TRUE(waitFor([&] { return overlay->dialog().isPromoted(); }));
  advance(3.1f);
  const ExitDialog& dialog = overlay->dialog();
  bool seen[2] = {false, false};
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    // Peeks at the next random draw without taking it, so it must come before the opening that
    // uses the draw up. An even draw means row 0, an odd one row 1.
    int row = static_cast<int>(peekRandomDraws(1)[0] % 2);
    seen[row] = true;
    openAndWait();
    ASSERT_EQ(dialog.promotedRow(), row);
    EXPECT_EQ(dialog.promotedApp1()->getTextureRect(), stage::Rect(0, 200.0f * row, 200, 200));
    EXPECT_EQ(dialog.promotedApp2()->getTextureRect(), stage::Rect(200, 200.0f * row, 200, 200));

    bool second = round % 2 == 1;
    stage::host::clearOpenedURLs();
    // Odd rounds tap the second app, even rounds the first. In round 3 with row 1, for example,
    // the expected id is expected[1][1], d.four.
    tap(worldOf(second ? dialog.promotedApp2() : dialog.promotedApp1()));
    EXPECT_FALSE(overlay->isDialogOpen());
    advance(0.6f);
    const char* expected[2][2] = {{"a.one", "b.two"}, {"c.three", "d.four"}};
    EXPECT_EQ(opened(), std::vector<std::string>{std::string("market://details?id=") + expected[row][second]});
    EXPECT_TRUE(Animations::isSceneTouchEnable());
  }
  // Without both rows having come up, the loop would have proved only one half of the table.
  EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(ExitMenuTest, RateOpensTheRateAppsStorePage) {
  preparePromoted(rules);
  promosettings::rateAppId.set("net.quillfen.Rated");
  carry();
  ASSERT_TRUE(waitFor([&] { return overlay->dialog().isPromoted(); }));
  advance(3.1f);
  openAndWait();
  tap(worldOf(overlay->dialog().rate()));
  EXPECT_EQ(opened(), std::vector<std::string>{"market://details?id=net.quillfen.Rated"});
  EXPECT_FALSE(overlay->isDialogOpen());
  advance(0.4f);
  EXPECT_FALSE(Animations::isSceneTouchEnable());
  advance(0.2f);
  EXPECT_TRUE(Animations::isSceneTouchEnable());
}

TEST_F(ExitMenuTest, StoreIdsThatAreNotPackageNamesAreNotOpened) {
  // Each of the four ids holds a character no package name has, so the test need not know which
  // row is drawn.
  preparePromoted("<ids>bad id,x&y=1,../c,d;e</ids><img>http://127.0.0.1/x.png</img>");
  carry();
  ASSERT_TRUE(waitFor([&] { return overlay->dialog().isPromoted(); }));
  advance(3.1f);
  openAndWait();
  tap(worldOf(overlay->dialog().promotedApp1()));
  advance(0.6f);
  openAndWait();
  tap(worldOf(overlay->dialog().promotedApp2()));
  advance(0.6f);
  EXPECT_TRUE(opened().empty());
}

TEST_F(ExitMenuTest, FallsBackToTheDefaultLayout) {
  struct Case {
    // The arrange step runs after preparePromoted() and spoils one condition of the promoted
    // layout, so the fallback can be put down to that condition.
    const char* name;
    std::function<void()> arrange;
  };
  const std::vector<Case> cases = {
      {"notFound", [this] { promosettings::exitPromotionAddress.set(server->url("/missing")); }},
      {"noAddress", [] { promosettings::exitPromotionAddress.set(""); }},
      {"imagePathNull", [] { settings::exitImagePath.set("NULL"); }},
      {"imageBroken",
       [this] {
         // The file exists and starts with the PNG signature, but no image follows, so the failure
         // comes from decoding and not from a missing file.
         FILE* f = std::fopen((tempDir() + "exitImage.png").c_str(), "wb");
         std::fputs("\x89PNG\r\n\x1a\n not really", f);
         std::fclose(f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases use the same image path; a texture cached by an earlier one could stand in for the
    // broken file.
    stage::Director::getInstance()->getTextureCache()->removeAllTextures();
    preparePromoted(rules);
    c.arrange();
    carry();
    // The answer (or the failure) takes its time under load: wait for the layout itself.
    ASSERT_TRUE(waitFor([&] { return overlay->dialog().isBuilt() && !overlay->isStarting(); }));
    EXPECT_FALSE(overlay->dialog().isPromoted());
    EXPECT_EQ(overlay->dialog().rate(), nullptr);
    EXPECT_FALSE(overlay->isStarting());
    back();
    EXPECT_TRUE(overlay->isDialogOpen());
  }
}
