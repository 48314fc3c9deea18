// main_ad_test.cpp: the cross-promotion panel on a plain screen — creation, the start
// block, the start-rules answer and its switch table, the thumbnail cycling, the panel's
// touches, and its copy of the exit dialog with the back key.
// Depends on: promo_world.h, ads/main_ad.h, stage core, stage/timeline.h.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/main_ad.h"
#include "framework/parental_gate.h"
#include "framework/settings_keys.h"
#include "menus/privacy_policy_panel.h"
#include "stage/host.h"
#include "promo_world.h"
#include "stage/director.h"
#include "stage/event.h"
#include "stage/scene.h"
#include "stage/scene_file.h"
#include "stage/sprite.h"
#include "stage/timeline.h"
#include "support/test_names.h"

using stage::KeyCode;
using stage::Vec2;

namespace {

// The order matters: the id at position n belongs to cell n of the thumbnail image.
const std::string kIds = "f=n.zero,n.one,n.two,n.three";

// A node's bounding box in design space (no turned ancestors).
stage::Rect worldBox(const stage::Node* node) {
  stage::Rect box = node->getBoundingBox();
  // A bounding box is given in the parent's space, so it is the parent that converts its two
  // opposite corners. The size is taken from the converted corners and so includes the scale of
  // the ancestors.
  Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
  Vec2 high = node->getParent()->convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height));
  return stage::Rect(low, stage::Size(high.x - low.x, high.y - low.y));
}

// The main menu's nodes a touch acts on, in design space: its root sits at the origin.
std::vector<std::pair<std::string, stage::Rect>> mainMenuTouchables() {
  std::vector<std::pair<std::string, stage::Rect>> boxes;
  stage::Node* root = stage::SceneFile::loadNode("main.csb");
  // A file that fails to load gives an empty list, and a missing node is left out. The caller
  // therefore has to check the count, or it would compare against nothing and pass.
  if (!root) return boxes;
  for (const char* name : {"playBtn", "moreGames", "title"}) {
    if (stage::Node* node = root->getChildByName(name)) boxes.emplace_back(name, node->getBoundingBox());
  }
  return boxes;
}

// Start rules with the two switches, the promoted app and no image addresses (the
// images are taken as already downloaded by each test).
std::string startRules(const char* s1, const char* s2, const char* promoted = "p.promoted") {
  // For example startRules("off", "on") gives
  // "a=off|b=on|c=3|d=5|e=1|f=n.zero,n.one,n.two,n.three|g=|h=p.promoted|i=". Passing "" as the
  // third argument leaves h empty, which stands for no promoted app.
  return std::string("a=") + s1 + "|b=" + s2 + "|c=3|d=5|e=1|" + kIds + "|g=|h=" + promoted + "|i=";
}

}  // namespace

// Tests prepare the world first and build the panel last: the downloaded-image helpers and serve()
// only write files and settings, and carry() then creates the panel that acts on them. After that
// a test waits for a state of the panel rather than a fixed time, since the answers come over a
// real loopback connection. carry() may be called again in one test and replaces host and panel.
class MainAdTest : public PromoWorld {
 protected:
  // A plain screen carrying the panel as the main menu does; its own touch listener
  // records what reaches it below the panel.
  mainAd* carry() {
    stage::Scene* scene = stage::Scene::create();
    host = stage::Layer::create();
    scene->addChild(host);
    auto* below = stage::EventListenerTouchOneByOne::create();
    // Returning false leaves the touch unclaimed, so this listener only counts what gets past the
    // panel.
    below->onTouchBegan = [this](stage::Touch*, stage::Event*) {
      ++touchesBelow;
      return false;
    };
    stage::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, host);
    runScreen(scene);
    finishTransition();  // a screen built before in the same test fades out first
    panel = mainAd::createmainAd(nullptr, host);
    // Not an ASSERT, because those can be used only in functions that return nothing.
    EXPECT_NE(panel, nullptr);
    host->addChild(panel, 30);
    frames(1);
    return panel;
  }

  // The promotion server: the start rules answer 200 (the panel reads the stored text),
  // the exit rules are held back or answered.
  void serve(const std::string& storedStartRules, bool holdExit) {
    // holdExit is captured by value because the server goes on answering long after serve() has
    // returned.
    server = std::make_unique<testsupport::LoopbackHttpServer>([holdExit](const std::string& path) {
      if (path == promosettings::kStartRulesPath) return testsupport::Reply{200, "fresh"};
      if (path == promosettings::kExitRulesPath) return holdExit ? promotest::kHeldBack : testsupport::Reply{200, ""};
      return testsupport::Reply{404, ""};
    });
    // The address has to be in place before carry(), which is why each test calls serve() first.
    promosettings::serverBaseAddress.set(server->base());
    settings::rulesMetaResponce.set(storedStartRules);
  }

  void adDownloaded() {
    // The picture is two cells by two, so cells of 190 make it 380 × 380. An ASSERT in a helper
    // leaves only the helper: if the file can't be written, the flag below stays unset and the
    // test itself runs on.
    ASSERT_TRUE(promotest::writeCellImage(tempDir() + "adImage.png", 190));
    settings::adImagePath.set(tempDir() + "adImage.png");
    settings::downloadAdImageComplete.set(true);
  }
  void thumbnailDownloaded() {
    // Cells of 150; the cycling test works out the cell number from this size.
    ASSERT_TRUE(promotest::writeCellImage(tempDir() + "newImage.png", 150));
    settings::newImagePath.set(tempDir() + "newImage.png");
    settings::downloadThumbImageComplete.set(true);
  }
  // The four ids are read as two rows of two, e.zero with e.one and e.two with e.three; the dialog
  // picks one row at random. Tests that pass "NULL" give it no ids.
  void exitImageDownloaded(const std::string& rules = "<ids>e.zero,e.one,e.two,e.three</ids><img>http://h/x.png</img>") {
    ASSERT_TRUE(promotest::writeCellImage(tempDir() + "exitImage.png", 200));
    settings::exitImagePath.set(tempDir() + "exitImage.png");
    settings::downloadExitImageComplete.set(true);
    settings::rulesExitMetaResponce.set(rules);
  }

  // Waits for the panel to have handled the start-rules answer (under load the answer can
  // take far longer than a few frames to come back).
  bool startRulesHandled() {
    // If the answer does not come in time the && stops there and the result is false. Otherwise
    // settle(6) runs, and the comma makes the whole expression true whatever settle returns.
    return waitFor([&] { return panel->startRulesAnswers() == 1; }) && (settle(6), true);
  }

  void key(KeyCode code) {
    // Both the press and the release are sent, as one full stroke of the key.
    stage::EventKeyboard down(code, true), up(code, false);
    stage::Director::getInstance()->getEventDispatcher()->dispatchEvent(&down);
    stage::Director::getInstance()->getEventDispatcher()->dispatchEvent(&up);
  }

  // "isAdShowing" is written by the game and read only by the host.
  static bool adShowing() { return stage::UserDefault::getInstance()->getBoolForKey("isAdShowing", false); }
  static Vec2 worldOf(const stage::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
  static bool onScreen(const stage::Node* node) {
    // Judges by the node's position alone, edges included, not by its box. A panel whose position
    // lies outside counts as off screen even if a corner of it still shows.
    Vec2 p = worldOf(node);
    return p.x >= 0 && p.x <= 960 && p.y >= 0 && p.y <= 640;
  }

  void TearDown() override {
    PromoWorld::TearDown();
    // The server goes last, so it is still there to be reached while the base class takes its
    // world down.
    server.reset();
  }

  stage::Layer* host = nullptr;
  mainAd* panel = nullptr;
  int touchesBelow = 0;
  std::unique_ptr<testsupport::LoopbackHttpServer> server;
};

TEST_F(MainAdTest, WithNothingDownloadedThePanelShowsOnlyThePrivacyButtonAndTheDefaultDialog) {
  // No serve() and no image helper is called before this, which is what nothing downloaded means
  // here.
  carry();
  EXPECT_EQ(panel->getRoot()->getPosition(), Vec2(480, 320));
  EXPECT_FLOAT_EQ(panel->getRoot()->getGlobalZOrder(), 20);
  EXPECT_EQ(panel->getTimeline()->getCurrentFrame(), 0);
  EXPECT_FALSE(panel->getAd()->isVisible());
  EXPECT_EQ(panel->getAd()->getOpacity(), 0);
  EXPECT_FALSE(panel->getNewImg()->isVisible());
  EXPECT_EQ(panel->getNewImg()->getOpacity(), 0);
  EXPECT_TRUE(panel->getPrivacyBtn()->isVisible());
  // A second, untouched copy of the scene file, to compare the panel's own layout with: the panel
  // moves the link 6 to the right of where the file has it.
  stage::Node* file = stage::SceneFile::loadNode(mainAd::kSceneFile);
  ASSERT_NE(file, nullptr);
  EXPECT_FLOAT_EQ(panel->getLink()->getPositionX(),
                  file->getChildByName("modal")->getChildByName("link")->getPositionX() + 6);
  EXPECT_TRUE(panel->dialog().isBuilt());
  EXPECT_FALSE(panel->dialog().isPromoted());
  EXPECT_FALSE(panel->isStartBlocked());  // building the default dialog ends the block
  EXPECT_TRUE(Animations::isSceneTouchEnable());
  EXPECT_TRUE(panel->getSwitch2());
  EXPECT_FALSE(panel->getSwitch1());
}

TEST_F(MainAdTest, TheStartBlockIgnoresTheAdsCrossForFourSeconds) {
  adDownloaded();
  exitImageDownloaded();
  // Holding the exit rules back keeps the dialog unbuilt. Had they been answered, building the
  // dialog would end the start block early and there would be nothing to test.
  serve(startRules("off", "off"), /*holdExit=*/true);
  carry();
  ASSERT_TRUE(waitFor([&] { return panel->getAd()->getOpacity() >= 251; }));
  // Leaves room for the tap and the 0.6 s after it: 3.0 + 0.6 = 3.6, still inside the four
  // seconds.
  ASSERT_LT(now(), 3.0f);
  EXPECT_TRUE(panel->isStartBlocked());

  // Reset so that the check below counts this one tap and nothing earlier.
  touchesBelow = 0;
  tap(worldOf(panel->getAdCross()));
  advance(0.6f);
  EXPECT_TRUE(panel->isAdOpen());
  EXPECT_EQ(panel->getAd()->getOpacity(), 255);
  EXPECT_EQ(touchesBelow, 1);  // the screen below still receives it

  // Moves to 4.1 s on the clock itself, just past the end of the block, however long the wait
  // above took.
  advance(4.1f - now());
  EXPECT_FALSE(panel->isStartBlocked());
  tap(worldOf(panel->getAdCross()));
  // The ad counts as closed at once, while its picture takes a little longer to fade; hence the
  // wait before the opacity is checked.
  EXPECT_FALSE(panel->isAdOpen());
  advance(0.6f);
  EXPECT_EQ(panel->getAd()->getOpacity(), 0);
  EXPECT_TRUE(Animations::isSceneTouchEnable());
}

// One row of the switch table: the two switch texts as they go into the start rules, then what
// must hold half a second after the answer has been handled.
struct SwitchCase {
  const char* s1;
  const char* s2;
  bool adIn, policyIn, privacyShown, adMarkedShowing;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the same namespace as
// SwitchCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << "s1 " << c.s1 << " s2 " << c.s2; }

// Adds the parameter to the existing fixture, so the table tests share its helpers.
class MainAdSwitches : public MainAdTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MainAdSwitches, TheSwitchTableChoosesTheAnimation) {
  const SwitchCase& c = GetParam();
  adDownloaded();
  exitImageDownloaded();
  serve(startRules(c.s1, c.s2), /*holdExit=*/true);
  carry();
  ASSERT_TRUE(startRulesHandled());
  // Gives the chosen animation time to end, since the checks below ask where the parts have come
  // to rest.
  advance(0.5f);

  // Flag and place are checked separately: a panel could report itself open and yet not have moved
  // in.
  EXPECT_EQ(panel->isAdOpen(), c.adIn);
  EXPECT_EQ(onScreen(panel->getAd()), c.adIn);
  EXPECT_EQ(panel->isPolicyOpen(), c.policyIn);
  EXPECT_EQ(onScreen(panel->getModal()), c.policyIn);
  EXPECT_EQ(panel->getPrivacyBtn()->isVisible(), c.privacyShown);
  EXPECT_EQ(adShowing(), c.adMarkedShowing);
  EXPECT_EQ(settings::useCase.get(), 3);
}

// The second switch decides first: with it off the ad comes in, whatever the first one says. With
// it on, the first switch off brings the policy panel and the first switch on brings nothing, the
// one row where isAdShowing ends up false.
INSTANTIATE_TEST_SUITE_P(Table, MainAdSwitches,
                         ::testing::Values(SwitchCase{"off", "off", true, false, true, true},
                                           SwitchCase{"off", "on", false, true, false, true},
                                           SwitchCase{"on", "off", true, false, true, true},
                                           SwitchCase{"on", "on", false, false, false, false}),
                         testnames::Printed());

// The policy panel the start rules open answers its own buttons as when the privacy
// button opened it.
TEST_F(MainAdTest, APolicyPanelOpenedByTheStartRulesClosesByOkCrossOrLink) {
  struct Case {
    const char* closer;
    std::vector<std::string> opens;
  };
  promosettings::privacyPageAddress.set("https://promo.example/privacy/");
  adDownloaded();
  serve(startRules("off", "on"), /*holdExit=*/false);
  // Each way of closing gets a new panel. All three must close it alike, and only the link may
  // also open an address.
  for (const Case& c : {Case{"btnOk", {}}, Case{"cross", {}}, Case{"link", {"https://promo.example/privacy/"}}}) {
    SCOPED_TRACE(c.closer);
    carry();
    ASSERT_TRUE(waitFor([&] { return panel->isPolicyOpen(); }));
    advance(0.6f);
    ASSERT_TRUE(onScreen(panel->getModal()));
    EXPECT_FALSE(panel->getPrivacyBtn()->isVisible());
    EXPECT_TRUE(panel->getLink()->isVisible());

    // Clears the list for each round, so that the comparison below covers this tap alone.
    stage::host::clearOpenedURLs();
    tap(worldOf(panel->getModal()->getChildByName(c.closer)));
    EXPECT_FALSE(panel->isPolicyOpen());
    EXPECT_TRUE(panel->getPrivacyBtn()->isVisible());
    EXPECT_FALSE(panel->getLink()->isVisible());
    EXPECT_EQ(opened(), c.opens);
    advance(0.6f);
    EXPECT_FALSE(onScreen(panel->getModal()));
    EXPECT_FALSE(adShowing());
    EXPECT_TRUE(Animations::isSceneTouchEnable());
  }
}

TEST_F(MainAdTest, NoPromotedAppLeavesTheAdMarkedNotShowing) {
  exitImageDownloaded();
  serve(startRules("off", "off", ""), true);
  carry();
  ASSERT_TRUE(startRulesHandled());
  EXPECT_TRUE(panel->getPrivacyBtn()->isVisible());
  // The store is read directly because adShowing() falls back to false and so can't tell a stored
  // false from a missing entry. Here the fallback is true, so false can only have been stored.
  stage::UserDefault* store = stage::UserDefault::getInstance();
  EXPECT_TRUE(store->hasKey("isAdShowing"));
  EXPECT_FALSE(store->getBoolForKey("isAdShowing", true));
}

TEST_F(MainAdTest, AFailedStartRulesAnswerShowsOnlyThePrivacyButton) {
  thumbnailDownloaded();
  exitImageDownloaded();
  // Still needed for the rules text it stores, although its server is replaced at once.
  serve(startRules("off", "off"), true);
  // The new server is built before the old one is destroyed, so both exist for a moment and the
  // new one has an address of its own. That is why the base address has to be set again below.
  server = std::make_unique<testsupport::LoopbackHttpServer>([](const std::string& path) {
    return path == promosettings::kExitRulesPath ? promotest::kHeldBack : testsupport::Reply{500, ""};
  });
  promosettings::serverBaseAddress.set(server->base());
  carry();
  // A failed answer is counted as an answer too, so the same wait works here.
  ASSERT_TRUE(startRulesHandled());
  EXPECT_EQ(panel->getNewImg()->getOpacity(), 0);
  EXPECT_TRUE(panel->getPrivacyBtn()->isVisible());
  EXPECT_TRUE(Animations::isSceneTouchEnable());
  EXPECT_FALSE(panel->isPolicyOpen());
}

TEST_F(MainAdTest, TheThumbnailCyclesThroughItsCellsEverySevenTenths) {
  thumbnailDownloaded();
  // With both switches on neither the ad nor the policy panel opens, which leaves the thumbnail on
  // its own.
  serve(startRules("on", "on"), false);
  carry();
  ASSERT_TRUE(startRulesHandled());
  ASSERT_TRUE(waitFor([&] { return panel->getNewImg()->isVisible(); }));
  stage::Sprite* thumb = panel->getNewImg();
  EXPECT_EQ(thumb->getOpacity(), 255);
  EXPECT_EQ(panel->getNewAppImages()->getPosition(), Vec2(75.9f, 85.76f));

  // Turns the corner of the shown part into a cell number, row by row: the corner (150, 0) gives
  // 1, and (150, 150) gives 1 + 2 * 1 = 3.
  auto cellOf = [](const stage::Rect& r) { return static_cast<int>(r.origin.x / 150 + 2 * (r.origin.y / 150)); };
  std::vector<int> cells{cellOf(thumb->getTextureRect())};
  std::vector<int> gaps;
  int sinceChange = 0;
  // Seven cells are one full round of four and the start of the next, enough to see the step from
  // 3 back to 0.
  while (cells.size() < 7) {
    frames(1);
    ++sinceChange;
    int cell = cellOf(thumb->getTextureRect());
    if (cell != cells.back()) {
      cells.push_back(cell);
      gaps.push_back(sinceChange);
      sinceChange = 0;
      EXPECT_EQ(panel->getCellCounter(), cell);
      EXPECT_EQ(thumb->getTextureRect().size, stage::Size(150, 150));
    }
    // Ends the loop with a failure if the picture stops changing; otherwise it would run for ever.
    ASSERT_LT(sinceChange, 60);
  }
  EXPECT_EQ(cells, (std::vector<int>{0, 1, 2, 3, 0, 1, 2}));
  // The first gap is left out because the thumbnail had already been showing for some frames when
  // counting began.
  for (size_t i = 1; i < gaps.size(); ++i) EXPECT_EQ(gaps[i], 21) << i;  // 0.7 s at 30 frames a second
}

TEST_F(MainAdTest, TouchingTheThumbnailOpensTheAppOfItsCell) {
  thumbnailDownloaded();
  serve(startRules("on", "on"), false);
  carry();
  ASSERT_TRUE(startRulesHandled());
  ASSERT_TRUE(waitFor([&] { return panel->getNewImg()->isVisible(); }));
  // Past the four seconds in which the start block could still ignore the tap.
  advance(4.1f);
  const char* ids[] = {"n.zero", "n.one", "n.two", "n.three"};
  stage::host::clearOpenedURLs();
  // Read right before the tap with no frame in between, because the cell changes every 0.7 s.
  int cell = panel->getCellCounter();
  tap(worldOf(panel->getNewImg()));
  EXPECT_EQ(opened(), std::vector<std::string>{std::string("market://details?id=") + ids[cell]});
  // Scene touches are shut off right after the tap and come back by themselves within 0.6 s.
  EXPECT_FALSE(Animations::isSceneTouchEnable());
  advance(0.6f);
  EXPECT_TRUE(Animations::isSceneTouchEnable());
}

TEST_F(MainAdTest, TouchingTheAdOpensThePromotedApp) {
  adDownloaded();
  // By the switch table this pair brings the ad in without the policy panel.
  serve(startRules("on", "off"), false);
  carry();
  ASSERT_TRUE(waitFor([&] { return panel->getAd()->getOpacity() >= 251; }));
  advance(4.1f);
  stage::host::clearOpenedURLs();
  tap(worldOf(panel->getAd()));
  EXPECT_EQ(opened(), std::vector<std::string>{"market://details?id=p.promoted"});
  // The tap does two things: it opens the app and also closes the ad.
  EXPECT_FALSE(panel->isAdOpen());
  advance(0.6f);
  EXPECT_EQ(panel->getAd()->getOpacity(), 0);
}

TEST_F(MainAdTest, ThePolicyPanelOpensAndClosesByOkOrCross) {
  for (const char* closer : {"btnOk", "cross"}) {
    SCOPED_TRACE(closer);
    carry();
    tap(worldOf(panel->getPrivacyBtn()));
    EXPECT_FALSE(panel->getPrivacyBtn()->isVisible());
    EXPECT_TRUE(panel->getLink()->isVisible());
    EXPECT_TRUE(panel->isPolicyOpen());
    // The same mark serves the policy panel as well as the ad. It is set at the tap and found
    // cleared once the panel has moved out.
    EXPECT_TRUE(adShowing());
    advance(0.6f);
    ASSERT_TRUE(onScreen(panel->getModal()));
    EXPECT_TRUE(Animations::isSceneTouchEnable());

    tap(worldOf(panel->getModal()->getChildByName(closer)));
    EXPECT_TRUE(panel->getPrivacyBtn()->isVisible());
    EXPECT_FALSE(panel->getLink()->isVisible());
    EXPECT_FALSE(panel->isPolicyOpen());
    advance(0.6f);
    EXPECT_FALSE(onScreen(panel->getModal()));
    EXPECT_FALSE(adShowing());
  }
}

// The panel never claims a touch, so a tap on an open part outside its buttons reaches the
// main menu: no open part may lie over the menu's play, more-games or title nodes.
TEST_F(MainAdTest, TheOpenAdAndPolicyPanelLieClearOfTheMainMenusTouchableNodes) {
  const auto touchables = mainMenuTouchables();
  // Without three nodes to compare with, the checks below would pass without testing much.
  ASSERT_EQ(touchables.size(), 3u);
  auto expectClear = [&](const stage::Node* part, const char* what) {
    stage::Rect box = worldBox(part);
    // A part lying off screen would be clear of the menu for the wrong reason, so being on screen
    // is checked first.
    EXPECT_TRUE(stage::Rect(0, 0, 960, 640).intersectsRect(box)) << what << " is off screen";
    for (const auto& [name, touchable] : touchables) EXPECT_FALSE(box.intersectsRect(touchable)) << what << " covers " << name;
  };
  adDownloaded();  // a 380 × 380 image, larger than the ad's own box
  serve(startRules("off", "off"), /*holdExit=*/false);
  carry();
  ASSERT_TRUE(waitFor([&] { return panel->isAdOpen(); }));
  advance(0.6f);
  stage::Node* file = stage::SceneFile::loadNode(mainAd::kSceneFile);
  ASSERT_NE(file, nullptr);
  // The ad keeps the size it has in the scene file instead of taking that of the larger picture;
  // otherwise it could reach over the menu.
  EXPECT_EQ(panel->getAd()->getContentSize(), file->getChildByName("ad")->getContentSize());
  expectClear(panel->getAd(), "ad");
  expectClear(panel->getAdCross(), "ad cross");
  // The cross has to lie on the ad, so that keeping both clear of the menu doesn't pull them
  // apart.
  EXPECT_TRUE(worldBox(panel->getAd()).intersectsRect(worldBox(panel->getAdCross())));

  // The ad is closed first so that the policy panel is measured on its own.
  tap(worldOf(panel->getAdCross()));
  advance(0.6f);
  tap(worldOf(panel->getPrivacyBtn()));
  advance(0.6f);
  ASSERT_TRUE(panel->isPolicyOpen());
  expectClear(panel->getModal(), "policy panel");
  for (const stage::Node* button : {panel->getBtnOk(), panel->getModalCross(), panel->getLink()}) {
    expectClear(button, button->getName().c_str());
    EXPECT_TRUE(worldBox(panel->getModal()).intersectsRect(worldBox(button))) << button->getName();
  }
}

TEST_F(MainAdTest, TheLinkOpensThePrivacyPage) {
  // Only the server's base is set here, so the expected address shows how the page is found
  // without one of its own: the base followed by "/privacy/".
  promosettings::serverBaseAddress.set("https://promo.example");
  carry();
  tap(worldOf(panel->getPrivacyBtn()));
  advance(0.6f);
  tap(worldOf(panel->getLink()));
  EXPECT_EQ(opened(), std::vector<std::string>{"https://promo.example/privacy/"});
  EXPECT_TRUE(logged("me clicked"));
  EXPECT_TRUE(panel->getPrivacyBtn()->isVisible());
  EXPECT_FALSE(panel->isPolicyOpen());
  // Narrows down when touches return: still off 0.15 s after the tap, on again by 0.25 s.
  advance(0.15f);
  EXPECT_FALSE(Animations::isSceneTouchEnable());
  advance(0.1f);
  EXPECT_TRUE(Animations::isSceneTouchEnable());
}

// With no address configured the link shows the policy shipped with the game; with one,
// and the host's parents' gate on, the page opens only once the gate is passed.
TEST_F(MainAdTest, TheLinkShowsTheShippedPolicyOrOpensThePageBehindTheGate) {
  // Neither a server nor a privacy page is set at this point, which is the case that shows the
  // shipped policy.
  carry();
  tap(worldOf(panel->getPrivacyBtn()));
  advance(0.6f);
  tap(worldOf(panel->getLink()));
  frames(1);
  EXPECT_TRUE(opened().empty());
  ASSERT_NE(PrivacyPolicyPanel::current(), nullptr);
  key(KeyCode::Escape);
  frames(1);
  EXPECT_EQ(PrivacyPolicyPanel::current(), nullptr);
  EXPECT_FALSE(panel->isExitDialogOpen());  // the back key closed the policy, not the dialog beneath

  promosettings::privacyPageAddress.set("https://promo.example/privacy/");
  stage::host::setParentalGate(true);
  // Lets the closing of the first visit finish before the privacy button is tapped again.
  advance(0.5f);
  tap(worldOf(panel->getPrivacyBtn()));
  advance(0.6f);
  tap(worldOf(panel->getLink()));
  frames(1);
  EXPECT_TRUE(opened().empty());
  ASSERT_NE(ParentalGate::current(), nullptr);
  stage::Node* hold = ParentalGate::current()->getRoot()->getChildByName("board")->getChildByName("hold");
  // The gate asks for a long press, so the touch is held down for 3.1 s before it is released.
  // Until then no address may have been opened.
  touchDown(worldOf(hold));
  advance(3.1f);
  touchUp();
  EXPECT_EQ(opened(), std::vector<std::string>{"https://promo.example/privacy/"});
}

TEST_F(MainAdTest, BackOpensAndClosesTheMainMenusExitDialog) {
  // A banner height and permission to rescale are set on purpose. With isOnMain on, the screen
  // must keep its full scale and the host is told to hide the banner even when the dialog closes.
  settings::scaleY.set(true);
  settings::adData.set(64);
  settings::isOnMain.set(true);
  carry();
  clearRecords();

  key(KeyCode::Escape);
  EXPECT_TRUE(panel->isExitDialogOpen());
  EXPECT_TRUE(adShowing());
  EXPECT_EQ(sentNames(), std::vector<std::string>{"hideAd"});
  EXPECT_FLOAT_EQ(host->getScaleY(), 1.0f);
  EXPECT_FALSE(Animations::isSceneTouchEnable());
  advance(0.5f);
  ASSERT_TRUE(onScreen(panel->dialog().no()));

  // The dialog was opened with Escape and is closed with Backspace, so both keys have to act as
  // the back key.
  key(KeyCode::Backspace);
  EXPECT_FALSE(panel->isExitDialogOpen());
  EXPECT_EQ(sentNames().back(), "hideAd");  // the main menu keeps its full height
  EXPECT_FLOAT_EQ(host->getScaleY(), 1.0f);
  // After closing, touches stay off for more than 0.4 s and are on again by 0.6 s.
  advance(0.4f);
  EXPECT_FALSE(Animations::isSceneTouchEnable());
  advance(0.2f);
  EXPECT_TRUE(Animations::isSceneTouchEnable());
}

TEST_F(MainAdTest, AStalledExitRulesAnswerGivesTheDefaultDialogWithinSeconds) {
  exitImageDownloaded();
  serve("NULL", /*holdExit=*/true);
  carry();
  // With an exit image already downloaded the panel waits for the exit rules before it builds a
  // dialog, unlike the first test, where the default one stands at once.
  EXPECT_FALSE(panel->dialog().isBuilt());
  ASSERT_TRUE(waitFor([&] { return panel->dialog().isBuilt(); }, 8));
  EXPECT_FALSE(panel->dialog().isPromoted());
  key(KeyCode::Escape);
  EXPECT_TRUE(panel->isExitDialogOpen());  // the back key is live
}

TEST_F(MainAdTest, BackClosesAnOpenAdOrPolicyBeforeTheExitDialog) {
  adDownloaded();
  exitImageDownloaded("NULL");
  // The exit rules are answered here, because the last step needs a built dialog.
  serve(startRules("off", "off"), false);
  carry();
  ASSERT_TRUE(waitFor([&] { return panel->isAdOpen() && panel->dialog().isBuilt(); }));
  // Each press undoes one thing only: first the ad, then the policy panel, and the exit dialog
  // opens only when neither is left. The waits in between let each closing finish.
  key(KeyCode::Escape);
  EXPECT_FALSE(panel->isAdOpen());
  EXPECT_FALSE(panel->isExitDialogOpen());
  advance(0.6f);

  tap(worldOf(panel->getPrivacyBtn()));
  advance(0.6f);
  key(KeyCode::Escape);
  EXPECT_FALSE(panel->isPolicyOpen());
  EXPECT_TRUE(panel->getPrivacyBtn()->isVisible());
  EXPECT_FALSE(panel->isExitDialogOpen());
  advance(0.6f);

  key(KeyCode::Escape);
  EXPECT_TRUE(panel->isExitDialogOpen());
}

TEST_F(MainAdTest, ExitDialogButtons) {
  exitImageDownloaded();
  serve("NULL", false);
  // The stored start rules name no promoted app, so the rate button below has to fall back on this
  // id.
  promosettings::defaultPromotedAppId.set("net.quillfen.Default");
  carry();
  ASSERT_TRUE(waitFor([&] { return panel->dialog().isPromoted(); }));
  EXPECT_FALSE(panel->isStartBlocked());
  advance(4.1f);

  key(KeyCode::Escape);
  advance(0.5f);
  tap(worldOf(panel->dialog().rate()));
  EXPECT_EQ(opened(), std::vector<std::string>{"market://details?id=net.quillfen.Default"});
  EXPECT_FALSE(panel->isExitDialogOpen());
  advance(0.6f);

  stage::host::clearOpenedURLs();
  // Looks at the next random number before the dialog opens and uses it to pick its row. An even
  // draw gives row 0, whose second app is e.one; an odd one such as 7 gives 7 % 2 = 1 and e.three.
  int row = static_cast<int>(peekRandomDraws(1)[0] % 2);
  key(KeyCode::Escape);
  advance(0.5f);
  tap(worldOf(panel->dialog().promotedApp2()));
  advance(0.6f);
  EXPECT_EQ(opened(), std::vector<std::string>{row == 0 ? "market://details?id=e.one" : "market://details?id=e.three"});

  key(KeyCode::Escape);
  advance(0.5f);
  // Kept for the end, because this button ends the director and nothing more can be tried on the
  // panel afterwards.
  tap(worldOf(panel->dialog().yes()));
  EXPECT_EQ(exits, 1);
  EXPECT_TRUE(stage::Director::getInstance()->isEnded());
}
