// asset_fixture.cpp: the temporary package root and log capture of AssetTest.
// Depends on: asset_fixture.h, stage/file_utils.h, stage/image.h, stage/director.h, stage/log.h.
#include "asset_fixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/image.h"
#include "stage/log.h"

namespace assets_test {

namespace fs = std::filesystem;

// Gives each test a new temporary folder as package root, plus a record of the warnings and errors
// logged. SetUp makes the folder, points the shared FileUtils at it and installs a sink that fills
// lines_; the helpers write and read below root_, and logCount searches lines_. TearDown then lets
// go of textures and decodes before it takes away the sink and the folder they might still use.
void AssetTest::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "assets_test_XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so pattern holds the real folder name only
  // after this call.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  root_ = pattern;
  auto* files = stage::FileUtils::getInstance();
  files->setDefaultResourceRootPath(root_.string());
  files->setSearchPaths({});
  files->setRootUnchanging(false);
  files->setWritablePath((root_ / "writable").string());
  stage::Director::getInstance()->getTextureCache()->removeAllTextures();
  stage::setLogSink([this](stage::LogLevel level, const std::string& tag, const std::string& message) {
    if (level == stage::LogLevel::Warn || level == stage::LogLevel::Error) lines_.push_back(tag + ": " + message);
  });
}

void AssetTest::TearDown() {
  stage::AutoreleasePool::current().drain();
  stage::Director::getInstance()->getTextureCache()->removeAllTextures();
  stage::waitForImageDecodes();  // no load reads this test's files, or logs, after it
  // The sink captured this fixture's address, so it must be gone before the fixture is destroyed.
  stage::setLogSink({});
  stage::FileUtils::getInstance()->setDefaultResourceRootPath(KESTRAWIN_ASSETS_DIR);
  std::error_code ec;
  // With an error code remove_all does not throw, so a failed removal cannot fail the test.
  fs::remove_all(root_, ec);
}

std::string AssetTest::writeFile(const std::string& rel, const std::string& content) {
  fs::path full = root_ / rel;
  fs::create_directories(full.parent_path());
  std::ofstream(full, std::ios::binary) << content;
  return full.string();
}

std::string AssetTest::writeImage(const std::string& rel, int w, int h, stage::Color4B c) {
  fs::path full = root_ / rel;
  fs::create_directories(full.parent_path());
  std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = c.a;
  }
  EXPECT_TRUE(stage::writePng(full.string(), w, h, px));
  return full.string();
}

std::string AssetTest::readFile(const std::string& full) const {
  std::ifstream in(full, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t AssetTest::logCount(const std::string& needle) const {
  size_t n = 0;
  // Adds one for a line that holds the needle, however often it occurs there.
  for (const std::string& line : lines_) n += line.find(needle) != std::string::npos;
  return n;
}

}  // namespace assets_test
