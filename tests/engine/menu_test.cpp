// Menus: an item reacts only when visible and enabled in a visible, enabled menu whose
// ancestors are visible, and not while it or anything above it is scaled to 0; it is
// activated when the touch ends on it; the menu swallows the touches it claims and its
// listener goes with removeAllEventListeners.
#include "engine_fixture.h"
#include "support/test_names.h"

namespace stage::test {
namespace {

// Sends simulated touches through the headless driver to a menu with one item and counts how often
// the item's call-back runs. Each test starts with the same tree, scene, holder, menu, item, and
// then changes one part of it before or between touches. The holder stands for any ancestor, so it
// can be hidden or scaled without touching the menu. Where it matters who gets a touch, a second
// listener placed behind the menu reports whether the touch came through.
class Menus : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene = runScene();
    holder = Layer::create();
    scene->addChild(holder);
    item = MenuItemImage::create(image(100, 50), image(100, 50), [this](Ref* sender) {
      ++activations;
      lastSender = sender;
    });
    item->setPosition(200, 100);  // covers (150, 75) to (250, 125)
    menu = Menu::create(item);
    // With the menu at the origin of an unmoved holder, the item's position is also its place in
    // the scene, so tests can tap at item coordinates directly.
    menu->setPosition(0, 0);
    holder->addChild(menu);
  }
  static Sprite* image(int w, int h) { return Sprite::createWithTexture(Texture2D::createSolid(w, h, Color4B{})); }

  Scene* scene = nullptr;
  Layer* holder = nullptr;
  Menu* menu = nullptr;
  MenuItemImage* item = nullptr;
  int activations = 0;
  Ref* lastSender = nullptr;
};

TEST_F(Menus, TapOnTheItemActivatesItWithItselfAsSender) {
  driver->tapAt({200, 100});
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(lastSender, item);
  driver->tapAt({140, 100});  // just outside
  EXPECT_EQ(activations, 1);
}

TEST_F(Menus, PressedImageShowsWhileTheTouchIsOnTheItem) {
  driver->pressAt({200, 100});
  EXPECT_TRUE(item->isSelected());
  EXPECT_TRUE(item->getSelectedImage()->isVisible());
  EXPECT_FALSE(item->getNormalImage()->isVisible());
  driver->moveAt({400, 400});
  EXPECT_FALSE(item->isSelected());
  EXPECT_TRUE(item->getNormalImage()->isVisible());
  // The release happens where the finger last was, at (400, 400).
  driver->release();
  EXPECT_EQ(activations, 0);  // ended off the item
}

TEST_F(Menus, TouchThatEndsBackOnTheItemActivatesIt) {
  driver->pressAt({200, 100});
  // Leaving the item does not give up the touch: the menu goes on following it, and only the place
  // where it ends decides.
  driver->moveAt({400, 400});
  driver->moveAt({210, 110});
  driver->release();
  EXPECT_EQ(activations, 1);
}

// One way to make the item unresponsive. The function is a plain pointer, so the lambdas in the
// table cannot capture anything and get the fixture's nodes as arguments.
struct Blocker {
  const char* what;
  void (*apply)(Layer* holder, Menu* menu, MenuItemImage* item);
};

void PrintTo(const Blocker& b, std::ostream* os) { *os << b.what; }

class MenuBlockers : public Menus, public ::testing::WithParamInterface<Blocker> {};

TEST_P(MenuBlockers, NothingReactsAndTheTouchIsNotClaimed) {
  // Must come before the second listener is added: the "listeners removed" case clears the whole
  // dispatcher and would take that listener with it, so reachedBelow could never become true.
  GetParam().apply(holder, menu, item);
  bool reachedBelow = false;
  auto* below = EventListenerTouchOneByOne::create();
  below->onTouchBegan = [&](Touch*, Event*) { reachedBelow = true; return false; };
  director()->getEventDispatcher()->addEventListenerWithFixedPriority(below, 1);
  driver->tapAt({200, 100});
  EXPECT_EQ(activations, 0) << GetParam().what;
  EXPECT_TRUE(reachedBelow) << GetParam().what;
}

// Each case changes a single thing and leaves the rest able to react, so a failure points at one
// condition. Scaling y alone to 0 is enough to block, since the item then covers no area.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuBlockers,
    ::testing::Values(Blocker{"item disabled", [](Layer*, Menu*, MenuItemImage* i) { i->setEnabled(false); }},
                      Blocker{"item hidden", [](Layer*, Menu*, MenuItemImage* i) { i->setVisible(false); }},
                      Blocker{"item scaled to 0", [](Layer*, Menu*, MenuItemImage* i) { i->setScale(0); }},
                      Blocker{"menu scaled to 0", [](Layer*, Menu* m, MenuItemImage*) { m->setScale(0); }},
                      Blocker{"menu scaled to 0 in y", [](Layer*, Menu* m, MenuItemImage*) { m->setScaleY(0); }},
                      Blocker{"ancestor scaled to 0", [](Layer* h, Menu*, MenuItemImage*) { h->setScale(0); }},
                      Blocker{"menu disabled", [](Layer*, Menu* m, MenuItemImage*) { m->setEnabled(false); }},
                      Blocker{"menu hidden", [](Layer*, Menu* m, MenuItemImage*) { m->setVisible(false); }},
                      Blocker{"ancestor hidden", [](Layer* h, Menu*, MenuItemImage*) { h->setVisible(false); }},
                      Blocker{"listeners removed",
                              [](Layer*, Menu*, MenuItemImage*) {
                                Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
                              }}),
    testnames::Printed());

TEST_F(Menus, ClaimedTouchIsSwallowed) {
  bool reachedBelow = false;
  auto* below = EventListenerTouchOneByOne::create();
  below->onTouchBegan = [&](Touch*, Event*) { reachedBelow = true; return false; };
  // Tied to the menu's parent, this listener comes after the menu in scene order, so it stays
  // silent only if the menu swallowed the touch.
  director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, holder);
  driver->tapAt({200, 100});
  EXPECT_EQ(activations, 1);
  EXPECT_FALSE(reachedBelow);
}

TEST_F(Menus, ItemInsideAMovedAndScaledMenuIsHitWhereItIsDrawn) {
  menu->setPosition(100, 50);
  // With the anchor at the corner, scaling grows from the menu's position: the item's centre goes
  // to (100 + 2 × 200, 50 + 2 × 100) = (500, 250), with half sizes 100 and 50.
  menu->setAnchorPoint(Vec2::ZERO);
  menu->setScale(2);  // item now covers (400, 200) to (600, 300)
  driver->tapAt({590, 290});
  EXPECT_EQ(activations, 1);
  // Inside the item's area before the move and scaling, but outside it now, so the count must not
  // change.
  driver->tapAt({240, 110});
  EXPECT_EQ(activations, 1);
}

TEST_F(Menus, CallBackMayRemoveTheMenuAndTheListenersAreGone) {
  // Replaces the fixture's call-back, so it has to count by itself. It takes the menu out of the
  // tree while that menu is still handling the touch; afterwards the test uses neither menu nor
  // item again.
  item->setCallback([this](Ref*) {
    ++activations;
    director()->getEventDispatcher()->removeAllEventListeners();
    menu->removeFromParent();
  });
  driver->tapAt({200, 100});
  driver->step();
  driver->tapAt({200, 100});
  EXPECT_EQ(activations, 1);
}

TEST_F(Menus, MenuReRegistersWhenItEntersAgain) {
  // The holder's reference goes with removeFromParent, so this one keeps the menu alive until
  // addChild takes a new one.
  menu->retain();
  menu->removeFromParent();
  // Zero also shows that leaving the scene removes the menu's listener, and that nothing else in
  // the fixture registers one.
  EXPECT_EQ(director()->getEventDispatcher()->listenerCount(), 0u);
  holder->addChild(menu);
  menu->release();
  driver->tapAt({200, 100});
  EXPECT_EQ(activations, 1);
}

TEST_F(Menus, ImagesCanBeReplacedAndTheItemTakesTheNormalImageSize) {
  item->setNormalImage(image(40, 30));
  item->setSelectedImage(image(40, 30));
  EXPECT_EQ(item->getContentSize(), Size(40, 30));
  // Still two children: a new image takes the place of the old one instead of being added beside
  // it.
  EXPECT_EQ(item->getChildrenCount(), 2u);
  driver->tapAt({200, 100});
  EXPECT_EQ(activations, 1);
  // The item is now 40 wide around x = 200, so it ends at 220; before, it reached 250.
  driver->tapAt({230, 100});  // inside the old size only
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(MenuItemImage::create(nullptr, nullptr, nullptr), nullptr);
}

}  // namespace
}  // namespace stage::test
