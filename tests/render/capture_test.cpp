// capture_test.cpp: screen capture — a PNG of the frame-buffer size in the writable
// folder, the completion on the main thread after the frame, a second capture replacing
// the cached texture, and failures that report false and leave no file.
// Depends on: render_fixture.h, stage/capture.h, stage/image.h, stage/file_utils.h.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "render_fixture.h"
#include "stage/capture.h"
#include "stage/file_utils.h"
#include "stage/image.h"

using namespace render_test;
using stage::Color4B;
namespace fs = std::filesystem;

namespace {

// The tests run one cycle: ask for a capture with a Completion's callback, draw a frame, drain the
// main-thread queue, then read what the callback stored. The order matters, since the picture
// comes from the frame drawn after the request and the result arrives through the queue. The
// fixture points the writable path at a folder of its own, so a finished file can be found there
// or shown to be absent.
struct Completion {
  int calls = 0;
  bool ok = false;
  std::string path;
  // The callback holds a pointer to this object, so the Completion must stay in place and alive
  // until the queue has run.
  stage::CaptureCallback callback() {
    return [this](bool success, const std::string& fullPath) {
      ++calls;
      ok = success;
      path = fullPath;
    };
  }
};

}  // namespace

class Capture : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    folder_ = fs::temp_directory_path() / ("kestrawin-capture-" + std::to_string(::getpid()));
    // Tests in one process share this folder name, so a picture left by an earlier run must go
    // before a test looks for one.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The full HD test calls open() again, which resets the Director, and still expects its file
    // here, so the path has to outlive that reset.
    stage::FileUtils::getInstance()->setWritablePath(folder_.string());
  }
  void TearDown() override {
    RenderTest::TearDown();
    fs::remove_all(folder_);
  }
  // A frame of one colour with a white square at design (100, 100).
  void drawFrame(Color4B colour) {
    stage::Node* root = stage::Node::create();
    root->addChild(background(colour));
    stage::Sprite* mark = solid(20, 20, {255, 255, 255, 255});
    mark->setPosition(100, 100);
    root->addChild(mark);
    frame(root);
  }
  void runMainThreadQueue() { stage::Director::getInstance()->getScheduler()->runMainThreadQueue(); }

  fs::path folder_;
};

TEST_F(Capture, FullHdFrameGivesAFullHdPngAndCompletesOnTheMainThreadAfterTheFrame) {
  open(1920, 1080);
  Completion done;
  stage::captureScreen(done.callback(), "GalleryImageName.png");
  runMainThreadQueue();
  EXPECT_EQ(done.calls, 0) << "nothing before the frame is drawn";

  drawFrame({0, 0, 255, 255});
  EXPECT_EQ(done.calls, 0) << "the completion waits for the main-thread queue";
  runMainThreadQueue();
  ASSERT_EQ(done.calls, 1);
  EXPECT_TRUE(done.ok);
  EXPECT_EQ(done.path, (folder_ / "GalleryImageName.png").string());

  auto image = stage::loadPng(done.path);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 1920);
  EXPECT_EQ(image->height, 1080);
  auto at = [&](int x, int yFromTop) {
    // Rows run from the top, four bytes a pixel: (200, 911) starts at (911 * 1920 + 200) * 4 =
    // 6997280.
    size_t i = (size_t(yFromTop) * 1920 + size_t(x)) * 4;
    return Color4B{image->pixels[i], image->pixels[i + 1], image->pixels[i + 2], image->pixels[i + 3]};
  };
  EXPECT_TRUE(near(at(1000, 500), {0, 0, 255, 255}, 2, true));
  // Design (100, 100) is pixel (200, 1080 - 168.75) on a stretched 1920 × 1080 frame.
  EXPECT_TRUE(near(at(200, 1080 - 169), {255, 255, 255, 255}, 2, true));

  drawFrame({0, 0, 0, 255});
  runMainThreadQueue();
  EXPECT_EQ(done.calls, 1) << "one capture, one completion";
}

TEST_F(Capture, SecondCaptureReplacesTheCachedTexture) {
  stage::TextureCache* cache = stage::Director::getInstance()->getTextureCache();
  auto photoCentre = [&](const std::string& path) {
    stage::Texture2D* texture = cache->addImage(path);
    EXPECT_NE(texture, nullptr);
    // ASSERT_NE cannot be used in a lambda that returns a value, so a null texture is reported
    // above and then answered with a default colour.
    if (!texture) return Color4B{};
    const auto& p = texture->getPixels();
    size_t i = (size_t(320) * size_t(texture->getPixelsWide()) + 480) * 4;
    return Color4B{p[i], p[i + 1], p[i + 2], p[i + 3]};
  };

  Completion first;
  stage::captureScreen(first.callback(), "GalleryImageName.png");
  drawFrame({255, 0, 0, 255});
  runMainThreadQueue();
  ASSERT_TRUE(first.ok);
  // Loading the first photo puts it in the cache under the path the second capture writes again;
  // without this load a stale entry could not show.
  EXPECT_TRUE(near(photoCentre(first.path), {255, 0, 0, 255}));

  Completion second;
  stage::captureScreen(second.callback(), "GalleryImageName.png");
  drawFrame({0, 255, 0, 255});
  runMainThreadQueue();
  ASSERT_TRUE(second.ok);
  EXPECT_TRUE(near(photoCentre(second.path), {0, 255, 0, 255})) << "the second photo, not the first";
}

TEST_F(Capture, FailureReportsFalseAndLeavesNoFile) {
  // The writable folder is a plain file, so nothing can be written below it.
  fs::path blocker = folder_ / "not-a-folder";
  // The temporary stream closes at the end of this statement, so the byte is in the file before
  // the capture tries to write.
  std::ofstream(blocker) << "x";
  stage::FileUtils::getInstance()->setWritablePath(blocker.string());
  Completion done;
  stage::captureScreen(done.callback(), "GalleryImageName.png");
  drawFrame({255, 0, 0, 255});
  runMainThreadQueue();
  ASSERT_EQ(done.calls, 1);
  EXPECT_FALSE(done.ok);
  EXPECT_EQ(fs::file_size(blocker), 1u);
}

TEST_F(Capture, WithoutAGlRendererTheCaptureReportsFalse) {
  stage::Director::getInstance()->setRenderer(nullptr);
  Completion done;
  stage::captureScreen(done.callback(), "GalleryImageName.png");
  // No frame is drawn here, so the failure has to be reported without one.
  runMainThreadQueue();
  ASSERT_EQ(done.calls, 1);
  EXPECT_FALSE(done.ok);
  EXPECT_FALSE(fs::exists(folder_ / "GalleryImageName.png"));
}
