// Nodes: child order, lookup, the stage life-cycle and its order, ownership, transforms,
// bounding boxes and hit tests (a node scaled to 0 has no node-space point for a world
// point), layers' placement, opacity and colour cascade.
#include <cmath>
#include <ostream>

#include "engine_fixture.h"
#include "support/test_names.h"

namespace stage::test {
namespace {

using Nodes = EngineTest;

// Records the life-cycle notifications it receives.
class Probe : public Node {
 public:
  // The probe starts with one reference, which autorelease hands to the pool, so the caller owns
  // nothing and a parent that adds it must keep it alive. The log pointer is used without a null
  // check and has to outlive the probe, cleanup included.
  static Probe* create(std::string name, std::vector<std::string>* log) {
    auto* p = new Probe();
    p->setName(std::move(name));
    p->log_ = log;
    p->autorelease();
    return p;
  }
  // Each override calls the base first and notes afterwards. The base passes the notification on
  // to the children, so a child's entry lands in the log before its parent's, although the parent
  // was notified first.
  void onEnter() override { Node::onEnter(); note("enter"); }
  void onEnterTransitionDidFinish() override { Node::onEnterTransitionDidFinish(); note("finish"); }
  void onExitTransitionDidStart() override { Node::onExitTransitionDidStart(); note("exitStart"); }
  void onExit() override { Node::onExit(); note("exit"); }
  void cleanup() override { Node::cleanup(); note("cleanup"); }

 private:
  void note(const char* what) { log_->push_back(getName() + "." + what); }
  std::vector<std::string>* log_ = nullptr;
};

TEST_F(Nodes, ChildrenAreKeptInLocalZThenArrivalOrder) {
  Node* parent = Node::create();
  struct Add { const char* name; int z; };
  // Arrival order is a, b, c, d, e. Sorting by z alone would leave ties open, so equal z falls
  // back to arrival: b and e (-1), then d (0), then a and c (2).
  for (Add a : {Add{"a", 2}, Add{"b", -1}, Add{"c", 2}, Add{"d", 0}, Add{"e", -1}}) parent->addChild(Node::create(), a.z, a.name);
  std::vector<std::string> names;
  for (Node* n : parent->getChildren()) names.push_back(n->getName());
  EXPECT_EQ(names, (std::vector<std::string>{"b", "e", "d", "a", "c"}));
  parent->getChildByName("b")->setLocalZOrder(2);  // moves after the others of z 2
  names.clear();
  for (Node* n : parent->getChildren()) names.push_back(n->getName());
  // Only b changes place. Setting its z counts as a new arrival, so it goes behind a and c
  // although it was added before c.
  EXPECT_EQ(names, (std::vector<std::string>{"e", "d", "a", "c", "b"}));
}

TEST_F(Nodes, LookupByNameAndTagCoversDirectChildrenOnly) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child, 0, "child");
  child->addChild(Node::create(), 0, "grandchild");
  parent->addChild(Node::create(), 0, 42);
  EXPECT_EQ(parent->getChildByName("child"), child);
  EXPECT_EQ(parent->getChildByName("grandchild"), nullptr);
  EXPECT_EQ(parent->getChildByTag(42)->getTag(), 42);
  EXPECT_EQ(parent->getChildByName<Sprite*>("child"), nullptr);  // wrong kind
  // The grandchild leaves together with its parent; the count covers direct children only, so the
  // two removals bring it to 0.
  parent->removeChildByName("child");
  parent->removeChildByTag(42);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(Nodes, AddingASecondParentIsRefusedWithALogLine) {
  LogRecorder log;
  Node* a = Node::create();
  Node* b = Node::create();
  Node* child = Node::create();
  a->addChild(child);
  b->addChild(child);
  a->addChild(nullptr);
  EXPECT_EQ(child->getParent(), a);
  EXPECT_EQ(b->getChildrenCount(), 0u);
  // One line for each refused call, the second parent and the null child. The first addChild
  // succeeds and logs nothing.
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(Nodes, LifeCycleRunsParentsBeforeChildren) {
  std::vector<std::string> log;
  Scene* scene = runScene();
  Probe* parent = Probe::create("p", &log);
  // The child is attached while both are still off stage, so the single addChild on the running
  // scene has to bring the whole subtree on stage.
  parent->addChild(Probe::create("c", &log));
  scene->addChild(parent);
  EXPECT_TRUE(parent->isRunning());
  EXPECT_EQ(log, (std::vector<std::string>{"c.enter", "p.enter", "c.finish", "p.finish"}));
  log.clear();
  parent->removeFromParent();
  // Each phase finishes for the whole subtree before the next begins: both probes get exitStart,
  // then both get exit, and cleanup comes last.
  EXPECT_EQ(log, (std::vector<std::string>{"c.exitStart", "p.exitStart", "c.exit", "p.exit", "c.cleanup",
                                           "p.cleanup"}));
}

TEST_F(Nodes, NodesOffStageGetNoStageNotificationsOnlyCleanup) {
  std::vector<std::string> log;
  Node* loose = Node::create();
  loose->addChild(Probe::create("c", &log));
  // The holder never ran in a scene, so there is no enter to balance with an exit. Cleanup still
  // has to run, because a node can hold timers while off stage.
  loose->removeAllChildren();
  EXPECT_EQ(log, (std::vector<std::string>{"c.cleanup"}));
}

TEST_F(Nodes, ANotificationMayRemoveItsSiblings) {
  Scene* scene = runScene();
  struct Remover : Node {
    Node* victim = nullptr;
    void onEnter() override {
      Node::onEnter();
      // This runs while the holder is still passing onEnter to its children, so the child list
      // shrinks in the middle of that walk.
      if (victim) victim->removeFromParent();
    }
  };
  Node* holder = Node::create();
  auto* remover = new Remover();
  remover->autorelease();
  Node* victim = Node::create();
  // The victim must be set before the holder joins the scene, because onEnter fires inside that
  // addChild.
  remover->victim = victim;
  // The remover is added first. With equal z, arrival order makes it enter first, while the victim
  // is still waiting for its turn.
  holder->addChild(remover);
  holder->addChild(victim);
  scene->addChild(holder);
  EXPECT_EQ(holder->getChildrenCount(), 1u);
  EXPECT_TRUE(remover->isRunning());
}

TEST_F(Nodes, ParentOwnsItsChildrenAndTheAutoreleasePoolDropsTheRest) {
  Node* parent = Node::create();
  // This reference keeps the parent alive through the drain below; without it parent and child
  // would both be gone by then.
  parent->retain();
  Node* child = Node::create();
  WeakRef<Node> watchChild(child), watchOrphan(Node::create());
  parent->addChild(child);
  // After the drain the parent is held by the test's reference alone and the child by its parent
  // alone, while nothing holds the orphan. The release further down therefore takes the child with
  // it.
  driver->step();  // drains the pool
  EXPECT_TRUE(watchChild.alive());
  EXPECT_FALSE(watchOrphan.alive());
  parent->release();
  EXPECT_FALSE(watchChild.alive());
}

TEST_F(Nodes, TransformPlacesTheAnchorAtThePosition) {
  Node* n = Node::create();
  n->setContentSize({100, 50});
  n->setAnchorPoint({0.5f, 0.5f});
  n->setPosition(200, 100);
  // The anchor is the middle of the 100 x 50 content, so the corner lies at 200 - 50 = 150 and 100
  // - 25 = 75.
  EXPECT_EQ(n->getBoundingBox(), Rect(150, 75, 100, 50));
  n->setScale(2);
  // Scaling pivots on the anchor: the box doubles to 200 x 100 around the same middle, which puts
  // the corner at 200 - 100 and 100 - 50.
  EXPECT_EQ(n->getBoundingBox(), Rect(100, 50, 200, 100));
  n->setScale(1);
  n->setRotation(90);  // clockwise: the right edge turns to face down
  // The middle of the right edge is 50 to the right of the anchor. A clockwise quarter turn makes
  // that 50 below it, hence (200, 100 - 50).
  const Vec2 right = n->getNodeToParentTransform().apply({100, 25});
  EXPECT_NEAR(right.x, 200, 1e-4);
  EXPECT_NEAR(right.y, 50, 1e-4);
}

TEST_F(Nodes, SpaceConversionsRoundTripThroughNestedTransforms) {
  Node* outer = Node::create();
  outer->setPosition(100, 100);
  outer->setScale(2, 0.5f);
  Node* inner = Node::create();
  inner->setContentSize({10, 10});
  inner->setAnchorPoint({0.5f, 0.5f});
  inner->setPosition(10, 20);
  // A rotation inside an uneven scale shears the result, so the way back needs the inverse of the
  // full matrix; undoing scale and angle separately would miss.
  inner->setRotation(30);
  outer->addChild(inner);
  const Vec2 world = inner->convertToWorldSpace({3, 4});
  const Vec2 back = inner->convertToNodeSpace(world);
  EXPECT_NEAR(back.x, 3, 1e-4);
  EXPECT_NEAR(back.y, 4, 1e-4);
  // The AR variants measure from the anchor, which is also the pivot, so the rotation has no
  // effect here. The inner position (10, 20) scales to (20, 10) and the outer offset makes it
  // (120, 110).
  const Vec2 centre = inner->convertToWorldSpaceAR(Vec2::ZERO);
  EXPECT_NEAR(centre.x, 120, 1e-4);
  EXPECT_NEAR(centre.y, 110, 1e-4);
  EXPECT_NEAR(inner->convertToNodeSpaceAR(centre).x, 0, 1e-4);
}

TEST_F(Nodes, NodeScaledToZeroHasAnEmptyBoxThatTakesNoTouch) {
  Node* n = Node::create();
  n->setContentSize({100, 100});
  n->setPosition(50, 50);
  n->setScale(0);
  EXPECT_TRUE(n->getBoundingBox().isEmpty());
  // The box shrinks to the single point (50, 50), the very point tested. Edges count as inside, so
  // it is the emptiness check that refuses the touch.
  EXPECT_FALSE(n->getBoundingBox().containsPoint({50, 50}));
}

// A world point has no place in a node that is flattened by its own scale or an
// ancestor's: the conversion gives NaN, which no rectangle contains.
struct FlatCase {
  const char* what;
  Vec2 ownScale, ancestorScale;
};

// GoogleTest finds this overload through the argument's type and uses it to print the parameter.
void PrintTo(const FlatCase& c, std::ostream* os) { *os << c.what; }

class FlattenedNodes : public Nodes, public ::testing::WithParamInterface<FlatCase> {};

TEST_P(FlattenedNodes, HaveNoNodeSpacePointForAWorldPoint) {
  Node* ancestor = Node::create();
  ancestor->setContentSize({200, 200});
  ancestor->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  ancestor->setPosition(100, 100);
  ancestor->setScale(GetParam().ancestorScale.x, GetParam().ancestorScale.y);
  Node* n = Node::create();
  n->setContentSize({200, 200});
  n->setScale(GetParam().ownScale.x, GetParam().ownScale.y);
  ancestor->addChild(n);
  // The ancestor's middle, its corner and a point far outside it. The middle matters most, since a
  // flattened node still passes through it.
  for (const Vec2 world : {Vec2(100, 100), Vec2(0, 0), Vec2(-3, 1e6f)}) {
    const Vec2 local = n->convertToNodeSpace(world);
    // Both coordinates must be NaN even when just one axis is flattened, so no caller can go on
    // with a half-valid point.
    EXPECT_TRUE(std::isnan(local.x) && std::isnan(local.y)) << local.x << ", " << local.y;
    // Comparisons with NaN are false, so even a rectangle from -1e30 to 1e30 does not contain the
    // point. A fallback such as (0, 0) would be inside and fail here.
    EXPECT_FALSE(Rect(-1e30f, -1e30f, 2e30f, 2e30f).containsPoint(local));
    EXPECT_FALSE(Rect(-1e30f, -1e30f, 2e30f, 2e30f).containsPoint(n->convertToNodeSpaceAR(world)));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FlattenedNodes,
                         ::testing::Values(FlatCase{"scaled to 0", {0, 0}, {1, 1}},
                                           FlatCase{"scaled to 0 in x", {0, 1}, {1, 1}},
                                           FlatCase{"scaled to 0 in y", {2, 0}, {1, 1}},
                                           FlatCase{"ancestor scaled to 0", {1, 1}, {0, 0}},
                                           FlatCase{"ancestor scaled to 0 in y", {1, 1}, {1, 0}}),
                         testnames::Printed());

TEST_F(Nodes, LayersAndScenesAreWindowSizedWithTheirCornerAtThePosition) {
  for (Node* n : std::vector<Node*>{Layer::create(), Scene::create()}) {
    EXPECT_EQ(n->getContentSize(), Size(960, 640));
    EXPECT_TRUE(n->isIgnoreAnchorPointForPosition());
    n->setPosition(10, 20);
    EXPECT_EQ(n->getBoundingBox(), Rect(10, 20, 960, 640));
    n->setAnchorPoint({0.5f, 0});  // the anchor pivots scaling: squash towards the bottom
    n->setScaleY(0.5f);
    // Height halves to 320 and the bottom stays at 20, because the anchor's y is 0. The anchor's x
    // of 0.5 changes nothing while the x scale is 1.
    EXPECT_EQ(n->getBoundingBox(), Rect(10, 20, 960, 320));
  }
  EXPECT_EQ(Sprite::create()->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
  EXPECT_EQ(Node::create()->getAnchorPoint(), Vec2::ZERO);
}

TEST_F(Nodes, OpacityAndColourCascadeOnlyWhenEnabled) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  child->setOpacity(128);
  parent->setOpacity(128);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
  parent->setCascadeOpacityEnabled(true);
  // 128 * 128 / 255 is about 64.25, stored as 64. Both opacities were set before the cascade was
  // enabled, so the switch itself must refresh the child.
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  parent->setCascadeColorEnabled(true);
  parent->setColor({255, 0, 128});
  child->setColor({128, 255, 255});
  // Each channel is multiplied on its own: 128 * 255 / 255 = 128, 255 * 0 / 255 = 0 and 255 * 128
  // / 255 = 128.
  EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 0, 128}));
  parent->setCascadeOpacityEnabled(false);
  // The child's own opacity is kept apart from the displayed one, so ending the cascade brings 128
  // back.
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(Nodes, VisitDrawsNegativeZChildrenFirstAndSkipsInvisibleSubtrees) {
  RecordingRenderer renderer;
  Node* root = Node::create();
  // The texture width serves as the sprite's identity, since the recorded calls carry a texture
  // but no node name.
  auto sprite = [](int width) { return Sprite::createWithTexture(Texture2D::createSolid(width, 1, Color4B{})); };
  root->addChild(sprite(1), 1);
  root->addChild(sprite(2), -1);
  Node* hidden = sprite(3);
  hidden->addChild(sprite(4));
  hidden->setVisible(false);
  root->addChild(hidden, 0);
  root->visit(&renderer, AffineTransform::IDENTITY, 255);
  std::vector<int> drawn;
  for (auto& call : renderer.quadCalls) drawn.push_back(call.texture->getPixelsWide());
  // Width 2 has z -1 and comes first. Width 3 is invisible and takes its visible child, width 4,
  // with it.
  EXPECT_EQ(drawn, (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace stage::test
