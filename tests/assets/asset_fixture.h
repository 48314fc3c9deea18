// asset_fixture.h: a temporary package root for asset tests, with log capture.
// Holds: AssetTest — creates a fresh root folder per test, points FileUtils at it (no
//        search paths, writable folder inside it), empties the texture cache, collects
//        warning and error lines; helpers to write text files and solid or patterned PNGs.
//        UsingImageDecoding (a decoding back-end for a while) and OnEachBackEnd (a fixture
//        run once on each back-end).
// Depends on: stage_assets (FileUtils, writePng, the decoding back-ends), stage core
//        (Director, log), GoogleTest.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "stage/image.h"
#include "stage/types.h"

namespace assets_test {

class AssetTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes `content` at root/rel (folders created); returns the full path.
  std::string writeFile(const std::string& rel, const std::string& content);
  // A w x h PNG of one straight-alpha colour.
  std::string writeImage(const std::string& rel, int w, int h, stage::Color4B colour = {200, 100, 50, 255});
  std::string readFile(const std::string& full) const;

  // Warning and error lines logged since SetUp.
  const std::vector<std::string>& logLines() const { return lines_; }
  size_t logCount(const std::string& needle) const;
  void clearLog() { lines_.clear(); }

  std::filesystem::path root_;

 private:
  std::vector<std::string> lines_;
};

// Package images decode with `how` while it lives; then the back-end set before comes
// back, and the slice deadline is the default again.
class UsingImageDecoding {
 public:
  explicit UsingImageDecoding(stage::ImageDecoding how) : old_(stage::imageDecoding()) { stage::setImageDecoding(how); }
  ~UsingImageDecoding() {
    stage::setImageDecoding(old_);
    stage::setImageSliceDeadline(stage::kImageSliceDeadline);
  }
  UsingImageDecoding(const UsingImageDecoding&) = delete;
  UsingImageDecoding& operator=(const UsingImageDecoding&) = delete;

 private:
  stage::ImageDecoding old_;
};

// The fixture `Base` run once on each decoding back-end, the test's parameter:
//     INSTANTIATE_TEST_SUITE_P(BackEnds, Suite, kBackEnds, backEndName);
template <class Base>
class OnEachBackEnd : public Base, public ::testing::WithParamInterface<stage::ImageDecoding> {
 protected:
  void SetUp() override {
    Base::SetUp();
    decoding_.emplace(this->GetParam());
  }
  void TearDown() override {
    decoding_.reset();
    Base::TearDown();
  }

 private:
  std::optional<UsingImageDecoding> decoding_;
};

inline const auto kBackEnds = ::testing::Values(stage::ImageDecoding::Threads, stage::ImageDecoding::Slices);
inline std::string backEndName(const ::testing::TestParamInfo<stage::ImageDecoding>& info) {
  return info.param == stage::ImageDecoding::Threads ? "Threads" : "Slices";
}

}  // namespace assets_test
