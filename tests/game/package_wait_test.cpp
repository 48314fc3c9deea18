// package_wait_test.cpp: a screen is handed over to at once when its packages are there,
// and otherwise only once they are, behind the loading overlay whose bar follows them; a
// failed download keeps the overlay up without handing over.
#include <map>
#include <string>

#include "framework/package_wait.h"
#include "game_fixture.h"
#include "probe_screen.h"
#include "stage/draw.h"
#include "stage/host.h"
#include "stage/sprite.h"

namespace {

class PackageWaitTest : public ProbeWorld {
 protected:
  void SetUp() override {
    ProbeWorld::SetUp();
    stage::host::setPackageProgress([this](const std::string& name) {
      auto it = progress.find(name);
      return it == progress.end() ? 1.0f : it->second;
    });
  }
  void TearDown() override {
    stage::host::setPackageProgress(nullptr);
    ProbeWorld::TearDown();
  }
  // The overlay the wait put on the screen (the last child above everything), or null.
  stage::Node* overlay() const {
    for (stage::Node* child : screen->getChildren())
      if (child->getLocalZOrder() >= 10000) return child;
    return nullptr;
  }
  std::map<std::string, float> progress;
  int handOvers = 0;
};

TEST_F(PackageWaitTest, HandsOverAtOnceWhenThePackagesAreThere) {
  handOverWhenPresent(screen, 4, [this] { ++handOvers; });
  EXPECT_EQ(handOvers, 1);
  EXPECT_EQ(overlay(), nullptr);
}

TEST_F(PackageWaitTest, WaitsBehindTheOverlayUntilBothPackagesAreThere) {
  progress = {{"scene4", 0.5f}, {"shared", 1.0f}};
  handOverWhenPresent(screen, 4, [this] { ++handOvers; });
  advance(1.0f);
  EXPECT_EQ(handOvers, 0);
  ASSERT_NE(overlay(), nullptr);
  stage::ProgressTimer* bar = nullptr;
  for (stage::Node* child : overlay()->getChildren())
    if (auto* b = dynamic_cast<stage::ProgressTimer*>(child)) bar = b;
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 50.0f);

  progress["shared"] = -1.0f;  // failed: the page offers its retry, the overlay stays
  progress["scene4"] = 1.0f;
  advance(1.0f);
  EXPECT_EQ(handOvers, 0);
  progress["shared"] = 1.0f;  // the retry brought it
  advance(0.5f);
  EXPECT_EQ(handOvers, 1);
  advance(1.0f);
  EXPECT_EQ(handOvers, 1) << "handed over once";
}

}  // namespace
