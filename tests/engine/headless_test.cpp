// The headless driver: frame stepping and rounding, lookup by name and by path with the
// topmost match first, and taps at a node's centre.
#include "engine_fixture.h"

namespace stage::test {
namespace {

using Driver = EngineTest;

TEST_F(Driver, AdvanceRoundsToTheNearestWholeFrame) {
  struct Case { double seconds; unsigned frames; };
  for (Case c : {Case{1.0, 30}, Case{0.5, 15}, Case{0.01, 0}, Case{0.02, 1}, Case{6.5, 195}, Case{-1, 0}}) {
    const unsigned before = driver->frameCount();
    driver->advance(c.seconds);
    EXPECT_EQ(driver->frameCount() - before, c.frames) << c.seconds;
  }
  EXPECT_NEAR(driver->elapsed(), 241 / 30.0, 1e-9);
}

// A plain node called `name`, added to `parent` at local z `z`.
Node* named(const char* name, Node* parent, int z = 0) {
  Node* n = Node::create();
  n->setName(name);
  parent->addChild(n, z);
  return n;
}

TEST_F(Driver, FindsByNameAndPathPreferringWhatIsDrawnOnTop) {
  Scene* scene = runScene();
  Node* girlBack = named("girl", scene, 0);
  Node* girlFront = named("girl", scene, 1);
  Node* dirtBack = named("dirt", named("faceBone", named("centreBone", girlBack)));
  Node* dirtFront = named("dirt", named("faceBone", named("centreBone", girlFront)));
  named("dirt", girlFront);
  EXPECT_EQ(driver->find("girl"), girlFront);
  EXPECT_EQ(driver->find("girl/centreBone/faceBone/dirt"), dirtFront);
  dirtBack->setGlobalZOrder(3);  // global z is the node's own, not inherited
  EXPECT_EQ(driver->find("girl/centreBone/faceBone/dirt"), dirtBack);
  EXPECT_EQ(driver->find("girl/nose"), nullptr);
  EXPECT_EQ(driver->find(""), nullptr);
}

TEST_F(Driver, SameNamedSiblingsDeeperInAPathAlsoYieldTheTopmost) {
  Scene* scene = runScene();
  Node* girl = named("girl", scene);
  Node* armFirst = named("arm", girl);
  Node* armOnTop = named("arm", girl);  // same z, later: drawn over the first
  Node* handFirst = named("hand", armFirst);
  Node* handOnTop = named("hand", armOnTop);
  EXPECT_EQ(driver->find("girl/arm"), armOnTop);
  EXPECT_EQ(driver->find("girl/arm/hand"), handOnTop);
  armFirst->setLocalZOrder(2);
  EXPECT_EQ(driver->find("girl/arm"), armFirst);
  EXPECT_EQ(driver->find("girl/arm/hand"), handFirst);
  // Only the lower sibling has the rest of the path: it is still found.
  Node* ring = named("ring", handOnTop);
  EXPECT_EQ(driver->find("girl/arm/hand/ring"), ring);
}

TEST_F(Driver, TapByNameTouchesTheNodeCentre) {
  Scene* scene = runScene();
  Node* button = Node::create();
  button->setName("button");
  button->setContentSize({100, 40});
  button->setAnchorPoint({0.5f, 0.5f});
  button->setPosition(300, 200);
  scene->addChild(button);
  Vec2 at;
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [&](Touch* t, Event*) { at = t->getLocation(); return true; };
  director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, button);
  EXPECT_TRUE(driver->tap("button"));
  EXPECT_NEAR(at.x, 300, 1e-3);
  EXPECT_NEAR(at.y, 200, 1e-3);
  LogRecorder log;
  EXPECT_FALSE(driver->tap("missing"));
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(Driver, DragPressesMovesAndReleasesOneFinger) {
  Scene* scene = runScene();
  std::vector<std::string> events;
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [&](Touch*, Event*) { events.push_back("began"); return true; };
  l->onTouchMoved = [&](Touch*, Event*) { events.push_back("moved"); };
  l->onTouchEnded = [&](Touch* t, Event*) { events.push_back("ended@" + std::to_string(int(t->getLocation().x))); };
  director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
  driver->pressAt({10, 10});
  EXPECT_TRUE(driver->isPressed());
  driver->moveAt({50, 10});
  driver->pressAt({70, 10});  // a new press ends the old touch first
  driver->release();
  driver->release();
  EXPECT_FALSE(driver->isPressed());
  EXPECT_EQ(events, (std::vector<std::string>{"began", "moved", "ended@50", "began", "ended@70"}));
}

}  // namespace
}  // namespace stage::test
