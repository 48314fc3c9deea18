// file_utils_test.cpp: name resolution through the root and the search paths, whole-file
// reads, and the writable folder.
#include <cstdlib>
#include <filesystem>

#include "asset_fixture.h"
#include "stage/file_utils.h"

namespace assets_test {
namespace {

namespace fs = std::filesystem;
using stage::FileUtils;

// Checks how FileUtils turns a name into a full path, reads files and picks the writable folder.
// Tests write small files under the temporary root and then query the shared FileUtils instance,
// which AssetTest has set to that root with no search paths. Each test therefore adds the paths it
// needs before it looks anything up.
class FileUtilsTest : public AssetTest {};

// Files with the same name sit in several folders, so the returned path shows which folder won:
// both.txt comes from the root although misc has one too, and shared.txt from misc because misc
// was added before scenes.
TEST_F(FileUtilsTest, ResolvesTheRootFirstThenEachSearchPathInOrder) {
  writeFile("both.txt", "root");
  writeFile("misc/both.txt", "misc");
  writeFile("misc/shared.txt", "misc");
  writeFile("scenes/shared.txt", "scenes");
  writeFile("scenes/only.txt", "scenes");
  writeFile("scenes/getUp/bg.png", "nested");
  auto* files = FileUtils::getInstance();
  files->addSearchPath("misc");
  files->addSearchPath("scenes");

  struct Case {
    const char* name;
    const char* expected;  // relative to the root; "" = not found
  } cases[] = {
      {"both.txt", "both.txt"},
      {"shared.txt", "misc/shared.txt"},
      {"only.txt", "scenes/only.txt"},
      {"getUp/bg.png", "scenes/getUp/bg.png"},
      {"misc/both.txt", "misc/both.txt"},
      {"absent.txt", ""},
      {"", ""},
      {"misc", ""},  // a folder is not a file
  };
  for (const Case& c : cases) {
    // An empty expectation must stay empty: joining it to root_ would give the root folder itself,
    // not the empty result that means not found.
    std::string expected = *c.expected ? (root_ / c.expected).string() : "";
    EXPECT_EQ(files->fullPathForFilename(c.name), expected) << c.name;
    EXPECT_EQ(files->isFileExist(c.name), *c.expected != '\0') << c.name;
  }
}

// A name found is remembered: looked up again it is the same file while that is there, the
// next in order once it is gone, and the search paths' own once they change.
TEST_F(FileUtilsTest, ANameFoundBeforeFollowsItsFileAndTheSearchPaths) {
  writeFile("misc/a.png", "misc");
  writeFile("scenes/a.png", "scenes");
  auto* files = FileUtils::getInstance();
  files->addSearchPath("misc");
  files->addSearchPath("scenes");
  EXPECT_EQ(files->fullPathForFilename("a.png"), (root_ / "misc/a.png").string());
  fs::remove(root_ / "misc/a.png");
  EXPECT_EQ(files->fullPathForFilename("a.png"), (root_ / "scenes/a.png").string());
  files->setSearchPaths({"misc"});
  EXPECT_EQ(files->fullPathForFilename("a.png"), "");
  writeFile("misc/a.png", "misc");
  EXPECT_EQ(files->fullPathForFilename("a.png"), (root_ / "misc/a.png").string());
}

// An unchanging root is looked in through its folders' listings: the same answers as the
// stats give, a file added after a folder was listed is not seen there, and paths outside
// the root are still checked one by one.
TEST_F(FileUtilsTest, AnUnchangingRootIsLookedInThroughItsListings) {
  writeFile("pkg/both.txt", "root");
  writeFile("pkg/misc/both.txt", "misc");
  writeFile("pkg/misc/shared.txt", "misc");
  writeFile("pkg/misc/getUp/bg.png", "nested");
  writeFile("outside/x.txt", "x");
  const fs::path pkg = root_ / "pkg";
  auto* files = FileUtils::getInstance();
  files->setDefaultResourceRootPath(pkg.string());
  files->addSearchPath("misc");
  files->addSearchPath((root_ / "outside").string());
  files->setRootUnchanging(true);
  EXPECT_EQ(files->fullPathForFilename("both.txt"), (pkg / "both.txt").string());
  EXPECT_EQ(files->fullPathForFilename("shared.txt"), (pkg / "misc/shared.txt").string());
  EXPECT_EQ(files->fullPathForFilename("getUp/bg.png"), (pkg / "misc/getUp/bg.png").string());
  EXPECT_EQ(files->fullPathForFilename("misc"), "") << "a folder is not a file";
  EXPECT_EQ(files->fullPathForFilename("absent.txt"), "");
  EXPECT_EQ(files->fullPathForFilename("x.txt"), (root_ / "outside/x.txt").string());
  writeFile("pkg/misc/late.txt", "late");
  EXPECT_EQ(files->fullPathForFilename("late.txt"), "") << "misc/ was listed before";
  writeFile("outside/late.txt", "late");
  EXPECT_EQ(files->fullPathForFilename("late.txt"), (root_ / "outside/late.txt").string()) << "outside the root";
  files->setRootUnchanging(false);
  EXPECT_EQ(files->fullPathForFilename("late.txt"), (pkg / "misc/late.txt").string());
  // Files added under the root (the page's loader writing a package) are found once the
  // root is said to be unchanging again: the listings read before are dropped.
  files->setRootUnchanging(true);
  EXPECT_EQ(files->fullPathForFilename("shared.txt"), (pkg / "misc/shared.txt").string());
  writeFile("pkg/misc/later.txt", "later");
  EXPECT_EQ(files->fullPathForFilename("later.txt"), "");
  files->setRootUnchanging(true);
  EXPECT_EQ(files->fullPathForFilename("later.txt"), (pkg / "misc/later.txt").string());
}

TEST_F(FileUtilsTest, AbsoluteNamesAndAbsoluteSearchPathsAreUsedAsGiven) {
  std::string elsewhere = writeFile("outside/x.txt", "x");
  auto* files = FileUtils::getInstance();
  EXPECT_EQ(files->fullPathForFilename(elsewhere), elsewhere);
  EXPECT_EQ(files->fullPathForFilename((root_ / "outside/none.txt").string()), "");
  files->addSearchPath((root_ / "outside").string());
  EXPECT_EQ(files->fullPathForFilename("x.txt"), elsewhere);
}

TEST_F(FileUtilsTest, SearchPathsKeepTheirOrderAndAreNotRepeated) {
  auto* files = FileUtils::getInstance();
  // The second "misc" is dropped and the first keeps its place, whereas setSearchPaths replaces
  // the whole list.
  for (const char* p : {"Armatures", "misc", "scenes", "misc"}) files->addSearchPath(p);
  EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"Armatures", "misc", "scenes"}));
  files->setSearchPaths({"sounds"});
  EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"sounds"}));
}

TEST_F(FileUtilsTest, ReadsWholeFilesIncludingBinaryBytes) {
  // The explicit length keeps the embedded zero byte; without it the string would end after "a".
  std::string bytes("a\0b\nc", 5);
  writeFile("misc/data.bin", bytes);
  FileUtils::getInstance()->addSearchPath("misc");
  auto text = FileUtils::getInstance()->getStringFromFile("data.bin");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, bytes);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(FileUtilsTest, AMissingFileIsOneLogLineNamingItAndNoResult) {
  EXPECT_FALSE(FileUtils::getInstance()->getStringFromFile("nowhere/getUp.csb").has_value());
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_NE(logLines()[0].find("nowhere/getUp.csb"), std::string::npos);
}

TEST_F(FileUtilsTest, TheWritableFolderIsCreatedAndEndsWithASlash) {
  auto* files = FileUtils::getInstance();
  files->setWritablePath((root_ / "deep/er/data").string());
  std::string path = files->getWritablePath();
  EXPECT_EQ(path, (root_ / "deep/er/data").string() + "/");
  EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(FileUtilsTest, TheDefaultWritableFolderIsThePerUserDataFolder) {
  auto* files = FileUtils::getInstance();
  // An empty path drops the folder that the fixture set, so the lookups below fall back to the
  // environment.
  files->setWritablePath("");
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copies are taken because setenv and unsetenv may invalidate the pointers that getenv returned.
  std::string savedXdg = oldXdg ? oldXdg : "";
  std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";

  setenv("XDG_DATA_HOME", (root_ / "xdg").c_str(), 1);
  EXPECT_EQ(files->getWritablePath(), (root_ / "xdg/kestrawin/").string());
  EXPECT_TRUE(fs::is_directory(root_ / "xdg/kestrawin"));

  unsetenv("XDG_DATA_HOME");
  setenv("HOME", (root_ / "home").c_str(), 1);
  // The folder is worked out again on this call, so a changed environment takes effect without
  // another setWritablePath.
  EXPECT_EQ(files->getWritablePath(), (root_ / "home/.local/share/kestrawin/").string());

  setenv("HOME", savedHome.c_str(), 1);
  // If the variable was unset at the start, the unsetenv above has already restored that state.
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

}  // namespace
}  // namespace assets_test
