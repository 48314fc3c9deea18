// Value types and ownership: rectangle hit tests (an empty rectangle contains no point),
// transforms and their inverse, and reference counting with the autorelease pool.
#include "engine_fixture.h"
#include "support/test_names.h"

namespace stage::test {
namespace {

struct HitCase {
  Rect rect;
  Vec2 point;
  // The expected answer, with points on the edge of a non-empty rectangle counted as inside.
  bool inside;
};

void PrintTo(const HitCase& c, std::ostream* os) {
  *os << "point " << c.point.x << " " << c.point.y << " in " << c.rect.origin.x << " " << c.rect.origin.y << " size "
      << c.rect.size.width << " " << c.rect.size.height;
}

class RectHits : public ::testing::TestWithParam<HitCase> {};

TEST_P(RectHits, ContainPointsOnlyWhenNotEmpty) {
  EXPECT_EQ(GetParam().rect.containsPoint(GetParam().point), GetParam().inside);
}

// The corner (10, 10) is inside because edges count. In the zero-sized cases the point lies on the
// rectangle's own line or corner, so an edge-inclusive comparison alone would accept it; the
// emptiness check has to come first. A negative width counts as empty too: (-1, 1) would be inside
// if -4 were read as reaching to the left.
INSTANTIATE_TEST_SUITE_P(Cases, RectHits,
                         ::testing::Values(HitCase{{0, 0, 10, 10}, {5, 5}, true}, HitCase{{0, 0, 10, 10}, {10, 10}, true},
                                           HitCase{{0, 0, 10, 10}, {10.01f, 5}, false},
                                           HitCase{{5, 5, 0, 10}, {5, 6}, false},   // zero width
                                           HitCase{{5, 5, 10, 0}, {6, 5}, false},   // zero height
                                           HitCase{{0, 0, 0, 0}, {0, 0}, false},
                                           HitCase{{0, 0, -4, 4}, {-1, 1}, false}),
                         testnames::Printed());

TEST(Types, EmptyRectanglesIntersectNothing) {
  EXPECT_TRUE(Rect(0, 0, 10, 10).intersectsRect(Rect(5, 5, 10, 10)));
  // The zero-width rectangle stands well within the other one, so only its emptiness can make the
  // answer false.
  EXPECT_FALSE(Rect(0, 0, 10, 10).intersectsRect(Rect(5, 5, 0, 10)));
}

TEST(Types, TransformInverseUndoesIt) {
  // The determinant is 0.5 * 0.25 - 1 * -2 = 2.125, far from 0, so rounding stays well below the
  // tolerance.
  AffineTransform t{0.5f, 1.0f, -2.0f, 0.25f, 30, -7};
  const Vec2 p{3, 4};
  const Vec2 back = t.inverse().apply(t.apply(p));
  EXPECT_NEAR(back.x, 3, 1e-4);
  EXPECT_NEAR(back.y, 4, 1e-4);
  // Only the size is compared, since the translation moves the origin.
  EXPECT_EQ(t.applyRect(Rect(0, 0, 0, 0)).size, Size(0, 0));
}

TEST(Types, OnlyATransformThatFlattensThePlaneHasNoInverse) {
  EXPECT_TRUE((AffineTransform{0.5f, 1.0f, -2.0f, 0.25f, 30, -7}.isInvertible()));
  EXPECT_FALSE((AffineTransform{0, 0, 0, 1, 5, 5}.isInvertible()));  // scale 0 in x
  // No entry is 0 here, yet 1 * 4 - 2 * 2 = 0. Testing the scales for 0 would miss this case; the
  // determinant finds it.
  EXPECT_FALSE((AffineTransform{1, 2, 2, 4, 0, 0}.isInvertible()));  // both axes on one line
}

TEST(Ownership, AutoreleasedObjectsDieAtTheDrainUnlessRetained) {
  Node* kept = Node::create();
  kept->retain();
  // Weak references do not keep their objects alive, so the second node is left to the pool alone.
  WeakRef<Node> watchKept(kept), watchDropped(Node::create());
  EXPECT_TRUE(AutoreleasePool::current().contains(kept));
  AutoreleasePool::current().drain();
  EXPECT_TRUE(watchKept.alive());
  EXPECT_FALSE(watchDropped.alive());
  EXPECT_EQ(watchDropped.get(), nullptr);
  // The drain gave up the pool's reference, leaving the one from retain, and releasing that
  // destroys the node.
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  kept->release();
  EXPECT_FALSE(watchKept.alive());
}

TEST(Ownership, RefPtrHoldsAReference) {
  WeakRef<Node> watch;
  {
    RefPtr<Node> held(Node::create());
    watch = WeakRef<Node>(held.get());
    // Draining removes the pool's reference, so from here the node lives through the smart pointer
    // alone.
    AutoreleasePool::current().drain();
    EXPECT_TRUE(watch.alive());
    RefPtr<Node> copy = held;
    // Copying adds a reference and does not move the first. Both pointers end with this scope,
    // which destroys the node.
    EXPECT_EQ(held->getReferenceCount(), 2u);
  }
  EXPECT_FALSE(watch.alive());
}

TEST(Ownership, ApplicationInstanceIsTheLastConstructed) {
  struct App : Application {
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
  };
  EXPECT_EQ(Application::getInstance(), nullptr);
  {
    App app;
    // The constructor registers the instance and the destructor clears it, so no dangling pointer
    // remains after the scope.
    EXPECT_EQ(Application::getInstance(), &app);
  }
  EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST(Logging, LinesCarryLevelTagAndMessageWithoutTheTrailingNewline) {
  LogRecorder log;
  logWrite(LogLevel::Debug, "main", "started %d\n", 3);
  // The newline ending the format is removed, so each recorded entry is one bare line.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"main: started 3"}));
}

TEST(Logging, StderrLineHasTheDocumentedShape) {
  testing::internal::CaptureStderr();
  logWrite(LogLevel::Debug, "main", "hello %s", "there");
  // The message has no newline of its own here, and the output still ends with exactly one.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[D] main: hello there\n");
}

TEST(Logging, LinesBelowTheSetLevelAreDropped) {
  LogRecorder log;
  // The threshold is inclusive: Warn itself still passes, while Debug and Info are dropped.
  setLogLevel(LogLevel::Warn);
  logWrite(LogLevel::Debug, "main", "d");
  logWrite(LogLevel::Info, "main", "i");
  logWrite(LogLevel::Warn, "main", "w");
  logWrite(LogLevel::Error, "main", "e");
  // The level is not tied to the recorder, so it is put back for the tests that follow; the next
  // line shows that Debug passes again.
  setLogLevel(LogLevel::Debug);
  logWrite(LogLevel::Debug, "main", "d again");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"main: w", "main: e", "main: d again"}));
}

}  // namespace
}  // namespace stage::test
