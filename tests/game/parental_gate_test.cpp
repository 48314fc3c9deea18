// parental_gate_tescpp: the parents' gate before anything leaves the game — held for
// its 3 s it opens the address, let go sooner, closed by its back button or the back key
// it opens nothing; with the host's gate off the address opens at once; every address the
// game opens goes through i The privacy policy panel's scrolling and closing.
// Depends on: game_fixture.h (ProbeWorld), framework/parental_gate.h, ads/promotion.h,
//        menus/privacy_policy_panel.h, stage/hosh, stage core.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ads/promotion.h"
#include "framework/parental_gate.h"
#include "game_fixture.h"
#include "menus/privacy_policy_panel.h"
#include "probe_screen.h"
#include "stage/director.h"
#include "stage/event.h"
#include "stage/host.h"
#include "stage/sprite.h"
#include "stage/texture.h"

using stage::KeyCode;
using stage::Vec2;

namespace {

// StorePagesAskTheGate passes the id in this address to openStorePage and expects this whole
// string back, so the two must change together.
constexpr const char* kStorePage = "market://details?id=nequillfen.Other";

// A node's position is in its parent's coordinates, so the parent converts it, and the node must
// have one. The result is the middle only for a node placed by its middle.
Vec2 centreOf(const stage::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

}  // namespace

class ParentalGateTest : public ProbeWorld {
 protected:
  void SetUp() override {
    ProbeWorld::SetUp();
    // The host, not the fixture, holds this list, and the tests compare it whole, so an address
    // left from an earlier test would break them. It is cleared at both ends.
    stage::host::clearOpenedURLs();
    stage::host::setParentalGate(true);
  }
  void TearDown() override {
    stage::host::clearOpenedURLs();
    ProbeWorld::TearDown();
  }
  const std::vector<std::string>& opened() const { return stage::host::openedURLs(); }
  ParentalGate* gate() const { return ParentalGate::current(); }
  // Needs a gate that is up: once it has closed, gate() is null and there is no button to look
  // for.
  Vec2 hold() const { return centreOf(gate()->getRoot()->getChildByName("board")->getChildByName("hold")); }
  Vec2 back() const { return centreOf(gate()->getRoot()->getChildByName("board")->getChildByName("back")); }
};

TEST_F(ParentalGateTest, WithTheGateOffTheAddressOpensAtOnce) {
  stage::host::setParentalGate(false);
  parentalgate::openURL(kStorePage);
  // Checked with no frame run in between: with the gate off, the address opens within the call
  // itself.
  EXPECT_EQ(opened(), std::vector<std::string>{kStorePage});
  EXPECT_EQ(gate(), nullptr);
}

// What a finger or the back key does on the gate, and whether the address opens.
TEST_F(ParentalGateTest, OnlyAFullHoldOpensTheAddress) {
  struct Case {
    const char* name;
    std::function<void()> act;
    bool opens;
  };
  // Each case that must not open still lets more than 3 s pass in all, so a hold that went on
  // counting would show: 2.8 + 1 = 3.8 s after letting go, 1 + 2.5 = 3.5 s with the back key
  // pressed on the way.
  const std::vector<Case> cases = {
      {"held for 3 s", [this] { touchDown(hold()); advance(3.1f); touchUp(); }, true},
      {"let go at 2.8 s", [this] { touchDown(hold()); advance(2.8f); touchUp(); advance(1); }, false},
      {"let go, then held again", [this] {
         touchDown(hold()); advance(2); touchUp();
         // The second hold lasts 3.1 s, enough by itself, so its opening says nothing of the first
         // 2 s; this zero is what shows they were dropped.
         EXPECT_EQ(gate()->filledSteps(), 0);
         touchDown(hold()); advance(3.1f); touchUp(); }, true},
      {"held beside the button", [this] { touchDown(hold() + Vec2(0, 160)); advance(3.5f); touchUp(); }, false},
      {"the back button", [this] { tap(back()); advance(3.5f); }, false},
      {"the back key", [this] { headless().key(KeyCode::Escape); advance(3.5f); }, false},
      {"the back key while holding", [this] {
         touchDown(hold()); advance(1); headless().key(KeyCode::Escape); advance(2.5f); touchUp(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one world, so each starts from an empty list.
    stage::host::clearOpenedURLs();
    parentalgate::openURL(kStorePage);
    frames(1);
    ASSERT_NE(gate(), nullptr);
    EXPECT_TRUE(opened().empty());
    c.act();
    EXPECT_EQ(opened(), c.opens ? std::vector<std::string>{kStorePage} : std::vector<std::string>{});
    frames(1);
    if (gate()) {  // a gate still up (let go) is closed for the next case
      EXPECT_FALSE(c.opens);
      // A request made while a gate is up is dropped, so without this the next case would act on
      // the old gate.
      headless().key(KeyCode::Escape);
      frames(1);
    }
    EXPECT_EQ(gate(), nullptr);
  }
}

TEST_F(ParentalGateTest, TheRingFillsATwelfthEveryQuarterSecondWhileHeld) {
  parentalgate::openURL(kStorePage);
  frames(1);
  touchDown(hold());
  EXPECT_TRUE(gate()->isHolding());
  // Seconds held so far. The table gives times from the touch, so each pass advances by the
  // difference: 0.1, 0.5, 1.0 and 1.25 s. The times lie 0.1 s past a quarter, clear of the moment
  // a step fills: 2.85 / 0.25 = 11.4 gives 11.
  float held = 0;
  for (auto [at, steps] : std::vector<std::pair<float, int>>{{0.1f, 0}, {0.6f, 2}, {1.6f, 6}, {2.85f, 11}}) {
    SCOPED_TRACE(at);
    advance(at - held);
    held = at;
    EXPECT_EQ(gate()->filledSteps(), steps);
  }
  EXPECT_TRUE(opened().empty());
  // Brings the hold to 3.05 s, past the twelfth step. The gate closes and the address opens with
  // the finger still down.
  advance(0.2f);
  EXPECT_EQ(gate(), nullptr);
  EXPECT_EQ(opened(), std::vector<std::string>{kStorePage});
  touchUp();
}

TEST_F(ParentalGateTest, TheGateTakesEveryTouchAndASecondRequestIsDropped) {
  int below = 0;
  auto* listener = stage::EventListenerTouchOneByOne::create();
  // Counts the touch, then returns false so as not to claim it; the count grows only when a touch
  // gets past whatever lies above the screen.
  listener->onTouchBegan = [&](stage::Touch*, stage::Event*) { return ++below, false; };
  stage::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, screen);
  tap({20, 20});
  EXPECT_EQ(below, 1);
  parentalgate::openURL(kStorePage);
  parentalgate::openURL("market://details?id=nequillfen.Third");
  frames(1);
  tap({20, 20});
  tap(hold());
  EXPECT_EQ(below, 1);
  EXPECT_TRUE(logged("parents' gate already up: the second request is dropped"));
  touchDown(hold());
  advance(3.1f);
  touchUp();
  // The second address is not kept for later either: after the full hold only the first has
  // opened.
  EXPECT_EQ(opened(), std::vector<std::string>{kStorePage});
  tap({20, 20});
  EXPECT_EQ(below, 2);
}

TEST_F(ParentalGateTest, StorePagesAskTheGate) {
  // True comes back while nothing has opened yet, so the result does not tell that the page was
  // opened.
  EXPECT_TRUE(openStorePage("nequillfen.Other"));
  frames(1);
  EXPECT_TRUE(opened().empty());
  ASSERT_NE(gate(), nullptr);
  touchDown(hold());
  advance(3.1f);
  touchUp();
  EXPECT_EQ(opened(), std::vector<std::string>{kStorePage});
}

// Every address the game opens goes through the gate: no other game source calls the
// host's opener.
TEST(ParentalGateSources, OnlyTheGateOpensAddresses) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(KESTRAWIN_ASSETS_DIR).parent_path();
  std::vector<std::string> callers;
  for (const char* folder : {"app", "framework", "menus", "scenes", "ads"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      // A plain text search, so a mention in a comment counts too; a file is listed once however
      // many calls it has.
      if (text.str().find("host::openURL(") != std::string::npos) callers.push_back(fs::relative(entry.path(), root).string());
    }
  }
  // Expecting the one caller, rather than none, also fails the test if the scan looks in the wrong
  // place and finds nothing.
  EXPECT_EQ(callers, std::vector<std::string>{"framework/parental_gate.cpp"});
}

class PrivacyPolicyPanelTest : public ProbeWorld {
 protected:
  stage::Node* part(PrivacyPolicyPanel* panel, const char* name) {
    return panel->getRoot()->getChildByName("board")->getChildByName(name);
  }
};

TEST_F(PrivacyPolicyPanelTest, TheWindowScrollsWithinTheTextAndTheThumbFollows) {
  PrivacyPolicyPanel* panel = PrivacyPolicyPanel::show();
  ASSERT_NE(panel, nullptr);
  auto* text = dynamic_cast<stage::Sprite*>(part(panel, "text"));
  ASSERT_NE(text, nullptr);
  // The furthest scroll puts the text's last line at the window's bottom: a text 1000 high in a
  // window 420 high would end at 580.
  const float end = text->getTexture()->getContentSize().height - PrivacyPolicyPanel::kWindow.height;
  EXPECT_GT(end, 0);
  EXPECT_EQ(panel->maxScroll(), end);
  struct Case {
    float asked, scroll, thumbY;
  };
  const float mid = (PrivacyPolicyPanel::kThumbTop + PrivacyPolicyPanel::kThumbEnd) / 2;
  // Requests outside 0 to end are held to the nearer limit, and the thumb moves in proportion:
  // half the scroll puts it midway.
  for (const Case& c : std::vector<Case>{{0, 0, PrivacyPolicyPanel::kThumbTop},
                                         {-50, 0, PrivacyPolicyPanel::kThumbTop},
                                         {end / 2, end / 2, mid},
                                         {end, end, PrivacyPolicyPanel::kThumbEnd},
                                         {end + 500, end, PrivacyPolicyPanel::kThumbEnd}}) {
    SCOPED_TRACE(c.asked);
    panel->scrollTo(c.asked);
    EXPECT_FLOAT_EQ(panel->scroll(), c.scroll);
    EXPECT_FLOAT_EQ(part(panel, "thumb")->getPositionY(), c.thumbY);
    // Scrolling moves the part of the texture shown, whose size stays the same.
    EXPECT_EQ(text->getTextureRect(), stage::Rect(0, c.scroll, 660, 420));
  }
}

TEST_F(PrivacyPolicyPanelTest, TheArrowsDragAndCloseButtons) {
  PrivacyPolicyPanel* panel = PrivacyPolicyPanel::show();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(PrivacyPolicyPanel::show(), nullptr);  // one at a time
  tap(centreOf(part(panel, "down")));
  EXPECT_FLOAT_EQ(panel->scroll(), PrivacyPolicyPanel::kArrowStep);
  tap(centreOf(part(panel, "up")));
  EXPECT_FLOAT_EQ(panel->scroll(), 0);
  const Vec2 text = centreOf(part(panel, "text"));
  touchDown(text);
  // The text follows the finger one to one; the scroll starts from the 0 the up arrow left.
  touchMove(text + Vec2(0, 100));
  touchUp();
  EXPECT_FLOAT_EQ(panel->scroll(), 100);
  for (const char* closer : {"close", "ok"}) {
    SCOPED_TRACE(closer);
    // The first pass closes the panel already open, since show() gives null while one is up; the
    // second needs a new one.
    panel = PrivacyPolicyPanel::current() ? PrivacyPolicyPanel::current() : PrivacyPolicyPanel::show();
    ASSERT_NE(panel, nullptr);
    tap(centreOf(part(panel, closer)));
    frames(1);
    EXPECT_EQ(PrivacyPolicyPanel::current(), nullptr);
  }
  PrivacyPolicyPanel::show();
  headless().key(KeyCode::Escape);
  frames(1);
  EXPECT_EQ(PrivacyPolicyPanel::current(), nullptr);
}

// In a web page the panel shows the web edition's text (what is kept in the browser).
TEST_F(PrivacyPolicyPanelTest, InAWebPageThePanelShowsTheWebEditionsText) {
  for (bool inBrowser : {false, true}) {
    SCOPED_TRACE(inBrowser ? "web page" : "app");
    stage::host::setInBrowser(inBrowser);
    PrivacyPolicyPanel* panel = PrivacyPolicyPanel::show();
    ASSERT_NE(panel, nullptr);
    auto* text = dynamic_cast<stage::Sprite*>(part(panel, "text"));
    ASSERT_NE(text, nullptr);
    // The cache gives the same texture for the same path, so comparing pointers tells which
    // picture is shown.
    stage::Texture2D* expected = stage::Director::getInstance()->getTextureCache()->addImage(
        inBrowser ? PrivacyPolicyPanel::kWebText : "policyText/text.png");
    EXPECT_EQ(text->getTexture(), expected);
    EXPECT_GT(panel->maxScroll(), 0);
    // Closed on each pass, or the next show() would give null.
    headless().key(KeyCode::Escape);
    frames(1);
  }
  // The setting is the host's and would outlast this test.
  stage::host::setInBrowser(false);
}
