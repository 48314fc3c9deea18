// Events: touch claiming and swallowing in priority order (fixed negative, scene graph
// topmost first, fixed positive), pausing with the node, changes during a dispatch,
// keyboard, acceleration and custom events.
#include "engine_fixture.h"

namespace stage::test {
namespace {

// Runs touches, keys and custom events through the director's dispatcher with a scene on stage.
// Listeners append their name and the callback's kind to the shared `seen`, so one comparison
// checks who was called, how often and in what order. Tests that send a second round either clear
// `seen` first or count on the earlier entries still being there.
class Events : public EngineTest {
 protected:
  void SetUp() override {
    // The base class creates the headless driver, which has to exist before a scene can run.
    EngineTest::SetUp();
    scene = runScene();
  }
  EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
  // A listener that records its name on every callback and claims when `claim` is set.
  EventListenerTouchOneByOne* touchListener(const std::string& name, bool claim, bool swallow) {
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    // Name and claim are captured by value because the callback outlives this call. The entry is
    // written before the answer is returned, so a listener that declines still leaves its
    // ".began".
    l->onTouchBegan = [this, name, claim](Touch*, Event*) { seen.push_back(name + ".began"); return claim; };
    l->onTouchMoved = [this, name](Touch*, Event*) { seen.push_back(name + ".moved"); };
    l->onTouchEnded = [this, name](Touch*, Event*) { seen.push_back(name + ".ended"); };
    return l;
  }
  // Without a parent the node goes directly on the scene. Nodes with equal z are drawn in the
  // order they were added, so the order of calls to this helper can matter to a test.
  Node* child(int localZ, float globalZ = 0, Node* parent = nullptr) {
    Node* n = Node::create();
    n->setGlobalZOrder(globalZ);
    (parent ? parent : scene)->addChild(n, localZ);
    return n;
  }
  Scene* scene = nullptr;
  std::vector<std::string> seen;
};

// Registration order differs from the expected order on purpose, so only the priorities can
// explain the result. Fixed -7 and -3 come first, then the graph from top to bottom, then fixed 3.
// `inner` has local z -1 and lies under its parent, but still above `low`, because the whole
// subtree of `high` is above it. Nobody claims, so each listener is asked and no ended follows.
TEST_F(Events, SceneGraphListenersRunTopmostFirst) {
  Node* low = child(0);
  Node* high = child(5);
  Node* inner = child(-1, 0, high);  // drawn before `high` itself
  Node* lifted = child(-10, 1);      // a higher global z wins over any local z
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("low", false, false), low);
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("high", false, false), high);
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("inner", false, false), inner);
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("lifted", false, false), lifted);
  dispatcher()->addEventListenerWithFixedPriority(touchListener("after", false, false), 3);
  dispatcher()->addEventListenerWithFixedPriority(touchListener("before", false, false), -3);
  dispatcher()->addEventListenerWithFixedPriority(touchListener("first", false, false), -7);
  driver->tapAt({1, 1});
  EXPECT_EQ(seen, (std::vector<std::string>{"first.began", "before.began", "lifted.began", "high.began",
                                            "inner.began", "low.began", "after.began"}));
}

TEST_F(Events, ClaimantAloneGetsMovedAndEndedAndSwallowingHidesTheBegan) {
  Node* back = child(0);
  Node* front = child(1);
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("back", true, false), back);
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("front", true, false), front);
  driver->pressAt({10, 10});
  driver->moveAt({20, 20});
  driver->release();
  // Not swallowing: both claim, both follow the touch.
  EXPECT_EQ(seen, (std::vector<std::string>{"front.began", "back.began", "front.moved", "back.moved", "front.ended",
                                            "back.ended"}));
  seen.clear();
  // Without this the first pair would stay registered and log alongside the new one.
  dispatcher()->removeAllEventListeners();
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("back", true, false), back);
  // The front listener now swallows. The back one would claim too, but is never asked, and without
  // a claim it gets neither moved nor ended.
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("front", true, true), front);
  driver->pressAt({10, 10});
  driver->moveAt({20, 20});
  driver->release();
  EXPECT_EQ(seen, (std::vector<std::string>{"front.began", "front.moved", "front.ended"}));
}

// Moved and ended go only to listeners whose onTouchBegan returned true, so the press leaves a
// single entry.
TEST_F(Events, ListenerThatDeclinesSeesNothingMoreOfTheTouch) {
  Node* n = child(0);
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("n", false, true), n);
  driver->pressAt({10, 10});
  driver->moveAt({20, 20});
  driver->release();
  EXPECT_EQ(seen, (std::vector<std::string>{"n.began"}));
}

TEST_F(Events, ListenersOfNodesOffStageOrPausedArePaused) {
  Node* loose = Node::create();
  // The node has no parent yet, so this reference keeps it alive until the scene takes it. The
  // release at the end balances it.
  loose->retain();
  Node* paused = child(0);
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("loose", true, false), loose);
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("paused", true, false), paused);
  paused->pause();
  driver->tapAt({1, 1});
  EXPECT_TRUE(seen.empty());
  // Entering the stage is enough to wake this listener, while the other needs an explicit resume.
  // `loose` joins the scene last, is drawn above `paused` and so is asked first.
  scene->addChild(loose);
  paused->resume();
  driver->tapAt({1, 1});
  EXPECT_EQ(seen, (std::vector<std::string>{"loose.began", "paused.began", "loose.ended", "paused.ended"}));
  loose->release();
}

TEST_F(Events, RemovingListenersDuringADispatchIsSafe) {
  Node* a = child(2);
  Node* b = child(1);
  Node* c = child(0);
  auto* la = touchListener("a", false, false);
  auto* lb = touchListener("b", false, false);
  la->onTouchBegan = [&](Touch*, Event*) {
    seen.push_back("a.began");
    // `b` is next in line for this same touch. Its removal has to take effect at once, so
    // "b.began" must not appear.
    dispatcher()->removeEventListener(lb);
    return false;
  };
  dispatcher()->addEventListenerWithSceneGraphPriority(la, a);
  dispatcher()->addEventListenerWithSceneGraphPriority(lb, b);
  // This one has to claim, or its onTouchEnded would not be called.
  auto* lc = touchListener("c", true, false);
  lc->onTouchEnded = [&](Touch*, Event*) {
    seen.push_back("c.ended");
    // Removes the listener whose callback is running, and then its node, so the dispatcher must
    // not depend on either after the call returns. The second tap confirms that nothing is left to
    // call.
    dispatcher()->removeAllEventListeners();
    c->removeFromParent();  // and destroy the node
  };
  dispatcher()->addEventListenerWithSceneGraphPriority(lc, c);
  driver->tapAt({1, 1});
  EXPECT_EQ(seen, (std::vector<std::string>{"a.began", "c.began", "c.ended"}));
  EXPECT_EQ(dispatcher()->listenerCount(), 0u);
  driver->tapAt({1, 1});
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Events, ListenersAddedDuringADispatchWaitForTheNextEvent) {
  Node* n = child(0);
  auto* first = touchListener("first", false, false);
  first->onTouchBegan = [&](Touch*, Event*) {
    seen.push_back("first.began");
    // The size is 1 only during the first tap, so `late` is added once. Scene graph listeners come
    // after fixed priority -1, so `late` would still have had its turn in this dispatch if it had
    // joined at once.
    if (seen.size() == 1) dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("late", false, false), n);
    return false;
  };
  dispatcher()->addEventListenerWithFixedPriority(first, -1);
  driver->tapAt({1, 1});
  driver->tapAt({1, 1});
  EXPECT_EQ(seen, (std::vector<std::string>{"first.began", "first.began", "late.began"}));
}

TEST_F(Events, DestroyingANodeRemovesItsListeners) {
  Node* n = child(0);
  dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("n", true, true), n);
  EXPECT_EQ(dispatcher()->listenerCount(), 1u);
  // This drops only the scene's reference. The node, and with it the listener, goes when the pool
  // is drained in the next step.
  n->removeFromParent();
  driver->step();  // the pool lets go of it
  EXPECT_EQ(dispatcher()->listenerCount(), 0u);
}

TEST_F(Events, AClaimedTouchThatEndsUnseenIsForgotten) {
  Node* n = child(0);
  auto* l = touchListener("n", true, true);
  dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
  driver->pressAt({1, 1});
  // A disabled dispatcher does not deliver the release, so onTouchEnded cannot be what ends the
  // claim. The claim must go all the same, or the listener would hold on to a touch that is over.
  dispatcher()->setEnabled(false);
  driver->release();
  dispatcher()->setEnabled(true);
  EXPECT_TRUE(l->claimedTouches.empty());
}

TEST_F(Events, KeyboardBackArrivesAsEscapePressedThenReleased) {
  std::vector<std::string> keys;
  auto* l = EventListenerKeyboard::create();
  // Any other key is logged as "?", so a Back key that came through under its own code would fail
  // the comparison.
  l->onKeyPressed = [&](KeyCode k, Event*) { keys.push_back(k == KeyCode::Escape ? "down:escape" : "down:?"); };
  l->onKeyReleased = [&](KeyCode k, Event*) { keys.push_back(k == KeyCode::Escape ? "up:escape" : "up:?"); };
  dispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
  driver->key(KeyCode::Back);
  EXPECT_EQ(keys, (std::vector<std::string>{"down:escape", "up:escape"}));
  EXPECT_EQ(int(KeyCode::Backspace), int(KeyCode::Escape) + 1);
}

TEST_F(Events, CustomAndAccelerationEventsReachTheirListeners) {
  std::vector<std::string> got;
  dispatcher()->addCustomEventListener("alpha", [&](EventCustom* e) {
    // User data is an untyped pointer: the cast must match the int passed to dispatchCustomEvent
    // below. `beta` is registered as well and must stay silent, since events are matched by name.
    got.push_back("alpha:" + std::to_string(*static_cast<int*>(e->getUserData())));
  });
  dispatcher()->addCustomEventListener("beta", [&](EventCustom*) { got.push_back("beta"); });
  dispatcher()->addEventListenerWithFixedPriority(
      EventListenerAcceleration::create([&](Acceleration* a, Event*) { got.push_back("acc:" + std::to_string(int(a->x))); }), 1);
  int value = 7;
  dispatcher()->dispatchCustomEvent("alpha", &value);
  EventAcceleration acc(Acceleration{3, 0, 0, 0});
  dispatcher()->dispatchEvent(&acc);
  dispatcher()->removeCustomEventListeners("alpha");
  // The listener for this name is gone, so the second dispatch adds nothing to `got`.
  dispatcher()->dispatchCustomEvent("alpha", &value);
  EXPECT_EQ(got, (std::vector<std::string>{"alpha:7", "acc:3"}));
}

TEST_F(Events, FixedPriorityZeroIsRefused) {
  LogRecorder log;
  // Scene graph listeners run between the negative and the positive priorities, so 0 has no place
  // of its own. The listener is not added and one line is logged.
  dispatcher()->addEventListenerWithFixedPriority(EventListenerKeyboard::create(), 0);
  EXPECT_EQ(dispatcher()->listenerCount(), 0u);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(Events, TouchCarriesDesignAndViewLocations) {
  Vec2 start, previous, location, view;
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [](Touch*, Event*) { return true; };
  // Each move overwrites these, so the second move's values remain: the start is still the press,
  // and previous is where the first move ended. View y counts from the top, so 640 - 150 = 490.
  l->onTouchMoved = [&](Touch* t, Event*) {
    start = t->getStartLocation();
    previous = t->getPreviousLocation();
    location = t->getLocation();
    view = t->getLocationInView();
  };
  dispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
  driver->pressAt({100, 100});
  driver->moveAt({110, 120});
  driver->moveAt({130, 150});
  driver->release();
  EXPECT_EQ(start, Vec2(100, 100));
  EXPECT_EQ(previous, Vec2(110, 120));
  EXPECT_EQ(location, Vec2(130, 150));
  EXPECT_EQ(view, Vec2(130, 490));
}

}  // namespace
}  // namespace stage::test
