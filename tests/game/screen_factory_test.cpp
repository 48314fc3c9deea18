// screen_factory_test.cpp: the two factories of a screen — zero-filled fields, null on a
// failed initialisation, autorelease, and the scene they build (plain or with physics).
#include <cstdlib>
#include <cstring>

#include "framework/screen_factory.h"
#include "game_fixture.h"
#include "probe_screen.h"
#include "stage/ref.h"

namespace {

// Builds small screens through the factory macros and inspects the result: raw field values, the
// reference count and pool, and the child and physics world of each scene. The screens declared
// here differ in the macro they use and in whether they have an init of their own, since that is
// where a factory's behaviour can vary. A failed init has to surface as null from the layer
// factory and from the scene factory alike.
class ScreenFactoryTest : public GameWorld {};

// Fields without initialisers of their own; the factory must still start them at zero.
class BareFieldsScreen : public loadAd {
 public:
  KESTRAWIN_SCREEN_FACTORIES(BareFieldsScreen)
  int counter;
  bool flag;
  stage::Node* pointer;
  float values[8];
};

class WorldScreen : public loadAd {
 public:
  KESTRAWIN_PHYSICS_WORLD_FACTORIES(WorldScreen)
  using loadAd::init;  // the layer's own init() stays visible beside this one
  bool init(stage::PhysicsWorld* world) {
    if (!loadAd::init()) return false;
    givenWorld = world;
    return world != nullptr;
  }
  stage::PhysicsWorld* givenWorld = nullptr;
};

class EdgeScreen : public loadAd {
 public:
  KESTRAWIN_SCREEN_FACTORIES_PHYSICS(EdgeScreen)
};

TEST_F(ScreenFactoryTest, FieldsWithoutInitialisersStartZero) {
  // Leave garbage where the next screen of this size is likely to be allocated.
  void* dirty = std::malloc(sizeof(BareFieldsScreen));
  // 0xA5 in each byte leaves no int, float or pointer at zero, so a field the factory skipped
  // would show; if the allocator hands out other memory, the checks still hold but prove less.
  std::memset(dirty, 0xA5, sizeof(BareFieldsScreen));
  std::free(dirty);
  BareFieldsScreen* screen = BareFieldsScreen::create();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->counter, 0);
  EXPECT_FALSE(screen->flag);
  EXPECT_EQ(screen->pointer, nullptr);
  for (float v : screen->values) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(screen->getOverlay(), nullptr);
  EXPECT_EQ(screen->getSoundButton(), nullptr);
}

TEST_F(ScreenFactoryTest, LayerFactoryAutoreleasesOrReturnsNullOnFailure) {
  ProbeScreen* screen = ProbeScreen::create();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->getReferenceCount(), 1u);
  // A count of one plus membership of the pool means the pool owns that one reference, so the test
  // must not release the screen.
  EXPECT_TRUE(stage::AutoreleasePool::current().contains(screen));
  EXPECT_EQ(FailingScreen::create(), nullptr);
  EXPECT_EQ(FailingScreen::createScene(), nullptr);
}

TEST_F(ScreenFactoryTest, SceneFactoriesHoldTheLayerAsTheOnlyChild) {
  struct Case { const char* what; stage::Scene* scene; bool physics; };
  const Case cases[] = {
      {"plain", ProbeScreen::createScene(), false},
      {"physics scene", EdgeScreen::createScene(), true},
      {"physics world for the layer", WorldScreen::createScene(), true},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.scene, nullptr) << c.what;
    ASSERT_EQ(c.scene->getChildrenCount(), 1u) << c.what;
    EXPECT_NE(dynamic_cast<loadAd*>(c.scene->getChildren().front()), nullptr) << c.what;
    // Comparing two booleans catches a plain scene that has a world as well as a physics scene
    // that lacks one.
    EXPECT_EQ(c.scene->getPhysicsWorld() != nullptr, c.physics) << c.what;
  }
  // Index 2 is the WorldScreen row, so reordering the table breaks this cast.
  auto* layer = dynamic_cast<WorldScreen*>(cases[2].scene->getChildren().front());
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->givenWorld, cases[2].scene->getPhysicsWorld());
  EXPECT_EQ(WorldScreen::create(nullptr), nullptr);
}

TEST_F(ScreenFactoryTest, RunnerNamesTheScreenByItsClass) {
  runScreen(ProbeScreen::createScene());
  EXPECT_EQ(runningScreenName(), "ProbeScreen");
}

}  // namespace
