// settings_keys_test.cpp: the stored-settings keys — defaults on an empty store, values
// read back through the store, and the start-up defaults.
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "framework/settings_keys.h"
#include "game_fixture.h"
#include "stage/user_default.h"

namespace {

// Checks the settings constants against the raw store from both sides: what one writes, the other
// must read under the same spelling. A table pairs each readable constant with a hand-typed name
// and default, and one loop walks it; the remaining tests write values and compare. Written values
// and read fallbacks are chosen to differ from the expected result wherever a lost write could
// otherwise pass unnoticed. The default tests need a store that holds none of the keys when they
// start.
class SettingsKeysTest : public GameWorld {};

using Expected = std::variant<bool, int, std::string>;
// Carries the name twice, once typed by hand and once taken from the constant, so that a misspelt
// constant cannot confirm itself.
struct KeyCase {
  std::string expectedName;
  Expected fallback;
  const char* name;                // the constant's key
  std::function<Expected()> read;  // a read through the constant
};

// The fallback must arrive as the exact alternative of the variant: variants holding different
// types compare unequal, so 0 does not match a bool key's false. For the same reason the text
// defaults are passed as std::string and not as bare literals.
template <class T>
KeyCase keyCase(const char* expectedName, const settings::Setting<T>& key, Expected fallback) {
  // The lambda copies the key because it outlives this call's reference parameter.
  return {expectedName, std::move(fallback), key.name, [key] { return Expected(key.get()); }};
}

// Every key that the game reads, spelled as in the store, with its default.
const std::vector<KeyCase>& readKeys() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<KeyCase> cases = {
      keyCase("touchState", settings::touchState, true),
      keyCase("soundState", settings::soundState, false),
      keyCase("effectState", settings::effectState, false),
      keyCase("HandPointerPosition", settings::HandPointerPosition, 0),
      keyCase("scaleY", settings::scaleY, false),
      keyCase("adData", settings::adData, 0),
      keyCase("bannerAllowed", settings::bannerAllowed, false),
      keyCase("useCase", settings::useCase, 2),
      keyCase("load", settings::load, 5),
      keyCase("show", settings::show, 1),
      keyCase("isOnLoading", settings::isOnLoading, false),
      keyCase("isOnMain", settings::isOnMain, false),
      keyCase("rulesMetaResponce", settings::rulesMetaResponce, std::string("NULL")),
      keyCase("rulesExitMetaResponce", settings::rulesExitMetaResponce, std::string("NULL")),
      keyCase("exitImagePath", settings::exitImagePath, std::string("NULL")),
      keyCase("adImagePath", settings::adImagePath, std::string("NULL")),
      keyCase("newImagePath", settings::newImagePath, std::string("NULL")),
      keyCase("laodingImages", settings::laodingImages, false),
      keyCase("downloadAdImageComplete", settings::downloadAdImageComplete, false),
      keyCase("downloadExitImageComplete", settings::downloadExitImageComplete, false),
      keyCase("downloadThumbImageComplete", settings::downloadThumbImageComplete, false),
  };
  return cases;
}

TEST_F(SettingsKeysTest, EachKeyIsSpelledAsInTheStoreAndReadsItsDefaultWhenMissing) {
  for (const KeyCase& c : readKeys()) {
    // One side is a std::string, so this compares characters and not pointers; the pairs further
    // down hold two char pointers and need EXPECT_STREQ.
    EXPECT_EQ(c.name, c.expectedName);
    EXPECT_EQ(c.read(), c.fallback) << c.expectedName;
  }
  // Write-only markers carry their names too.
  for (auto [key, expected] : {std::pair{settings::firstStart.name, "firstStart"}, std::pair{settings::isAdLoaded.name, "isAdLoaded"},
                               std::pair{settings::isAdShowing.name, "isAdShowing"}})
    EXPECT_STREQ(key, expected);
  EXPECT_STREQ(settings::handOnScene.name, "handOnScene");
  EXPECT_STREQ(settings::colorVal.name, "colorVal");
}

TEST_F(SettingsKeysTest, ValuesWrittenByNameAreReadBackByTheConstants) {
  stage::UserDefault* store = stage::UserDefault::getInstance();
  // Each value differs from the key's default (true, 0 and "NULL"), so a constant that reads
  // another name would be noticed.
  store->setBoolForKey("touchState", false);
  store->setIntegerForKey("HandPointerPosition", 7);
  store->setStringForKey("rulesExitMetaResponce", "<ids>a,b,c,d</ids>");
  EXPECT_FALSE(settings::touchState.get());
  EXPECT_EQ(settings::HandPointerPosition.get(), 7);
  EXPECT_EQ(settings::rulesExitMetaResponce.get(), "<ids>a,b,c,d</ids>");

  settings::adData.set(50);
  settings::newImagePath.set("/tmp/x.png");
  settings::colorVal.set(0);
  settings::isAdShowing.set(true);
  // The fallback of -1 cannot be mistaken for the 50 just written.
  EXPECT_EQ(store->getIntegerForKey("adData", -1), 50);
  EXPECT_EQ(store->getStringForKey("newImagePath", ""), "/tmp/x.png");
  EXPECT_TRUE(store->hasKey("colorVal"));
  EXPECT_TRUE(store->getBoolForKey("isAdShowing", false));
}

TEST_F(SettingsKeysTest, AReadWithTheCallersFallbackGivesItOnlyWhenNothingIsStored) {
  EXPECT_EQ(settings::HandPointerPosition.getOr(10), 10);
  EXPECT_TRUE(settings::scaleY.getOr(true));
  EXPECT_EQ(settings::exitImagePath.getOr("none"), "none");

  // Zero and false are stored on purpose: a getOr that tested the value instead of the key's
  // presence would return 10 and true here.
  settings::HandPointerPosition.set(0);
  settings::scaleY.set(false);
  settings::exitImagePath.set("/tmp/exit.png");
  EXPECT_EQ(settings::HandPointerPosition.getOr(10), 0);
  EXPECT_FALSE(settings::scaleY.getOr(true));
  EXPECT_EQ(settings::exitImagePath.getOr("none"), "/tmp/exit.png");
}

TEST_F(SettingsKeysTest, StartupDefaultsOverwriteWhateverThePreviousRunLeft) {
  stage::UserDefault* store = stage::UserDefault::getInstance();
  // The old values are the opposite of, or different from, what start-up writes, so each later
  // check proves an overwrite; firstStart is left out and has to be created.
  store->setBoolForKey("scaleY", true);
  store->setIntegerForKey("adData", 90);
  store->setBoolForKey("soundState", false);
  store->setBoolForKey("effectState", false);
  store->setBoolForKey("touchState", false);
  store->setBoolForKey("bannerAllowed", true);
  store->setIntegerForKey("useCase", 7);
  store->setIntegerForKey("load", 0);
  store->setIntegerForKey("show", 9);
  store->setIntegerForKey("HandPointerPosition", 4);

  settings::writeStartupDefaults();

  EXPECT_FALSE(store->getBoolForKey("scaleY", true));
  EXPECT_EQ(store->getIntegerForKey("adData", -1), 0);
  // Start-up writes true although the constant's own default for a missing key is false, so the
  // two defaults are separate rules.
  EXPECT_TRUE(store->getBoolForKey("soundState", false));
  EXPECT_TRUE(store->getBoolForKey("effectState", false));
  EXPECT_TRUE(store->getBoolForKey("firstStart", false));
  EXPECT_TRUE(store->getBoolForKey("touchState", false));
  EXPECT_FALSE(store->getBoolForKey("bannerAllowed", true));
  EXPECT_EQ(store->getIntegerForKey("useCase", -1), 2);
  EXPECT_EQ(store->getIntegerForKey("load", -1), 5);
  EXPECT_EQ(store->getIntegerForKey("show", -1), 1);
  EXPECT_EQ(store->getIntegerForKey("HandPointerPosition", -1), 4) << "progress is not a start-up default";
}

}  // namespace
