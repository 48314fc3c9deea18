// demo_package_test.cpp: the committed demo scene of the asset package loads cleanly and
// its timeline plays, as the desktop host shows it.
#include "asset_fixture.h"
#include "stage/file_utils.h"
#include "stage/particles.h"
#include "stage/scene_file.h"
#include "stage/sprite.h"

namespace assets_test {
namespace {

// Loads the committed demo scene and its timeline from the package folder and steps both clips,
// using the log capture of AssetTest to catch missing pieces. The base SetUp must run first,
// because it points FileUtils at an empty temporary root; the lines after it redirect the root and
// search paths to the package.
class DemoPackageTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    auto* files = stage::FileUtils::getInstance();
    files->setDefaultResourceRootPath(KESTRAWIN_ASSETS_DIR);
    files->setSearchPaths({"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"});
  }
};

TEST_F(DemoPackageTest, TheDemoSceneLoadsWithEveryImageAndPlays) {
  stage::Node* root = stage::SceneFile::loadNode("demo.csb");
  stage::Timeline* timeline = stage::SceneFile::loadTimeline("demo.csb");
  ASSERT_NE(root, nullptr);
  ASSERT_NE(timeline, nullptr);
  // The streamed front() is evaluated only when the check fails, so there is a line to read by
  // then.
  EXPECT_TRUE(logLines().empty()) << logLines().front();
  for (const char* name : {"bg", "sun", "ground", "title", "star"}) {
    auto* sprite = root->getChildByName<stage::Sprite*>(name);
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_NE(sprite->getTexture(), nullptr) << name;
  }
  EXPECT_NE(root->getChildByName("girl")->getChildByName("arm"), nullptr);
  auto* sparkle = root->getChildByName<stage::ParticleSystem*>("sparkle");
  ASSERT_NE(sparkle, nullptr);
  EXPECT_TRUE(sparkle->isActive());

  timeline->startWithTarget(root);
  ASSERT_TRUE(timeline->hasAnimation("intro"));
  ASSERT_TRUE(timeline->hasAnimation("idle"));
  timeline->play("intro", false);
  timeline->step(1.0f);
  EXPECT_EQ(root->getChildByName("girl")->getPosition(), stage::Vec2(600, 120));
  EXPECT_EQ(root->getChildByName("title")->getOpacity(), 255);
  timeline->play("idle", true);
  // Looping is what keeps idle playing after three seconds, whatever the length of the clip.
  timeline->step(3.0f);
  EXPECT_TRUE(timeline->isPlaying());
  EXPECT_TRUE(logLines().empty());
}

}  // namespace
}  // namespace assets_test
