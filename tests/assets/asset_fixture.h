// asset_fixture.h: a temporary package root for asset tests, with log capture.
// Holds: AssetTest — creates a fresh root folder per test, points FileUtils at it (no
//        search paths, writable folder inside it), empties the texture cache, collects
//        warning and error lines; helpers to write text files and solid or patterned PNGs.
// Depends on: stage_assets (FileUtils, writePng), stage core (Director, log), GoogleTest.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

}  // namespace assets_test
