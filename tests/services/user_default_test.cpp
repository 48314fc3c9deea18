// user_default_test.cpp: the key-value store — values read back at once and kept across
// reopening, a value set mid-play that is on file after the promised delay when the game
// is killed, the exit and flushing writing everything through, a set that never waits for
// a disk held by another program, reads as another type, two writing threads and the write
// observer. Damaged and unwritable files: user_default_faults_test.cpp.
// Depends on: stage/user_default.h, stage/host.h, stage/file_utils.h, support (TempDir,
//        LogCapture, store fixture).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <climits>
#include <filesystem>
#include <sqlite3.h>
#include <thread>
#include <vector>

#include "stage/file_utils.h"
#include "stage/host.h"
#include "stage/user_default.h"
#include "support/log_capture.h"
#include "support/store_fixture.h"
#include "support/temp_dir.h"

using stage::UserDefault;
using testsupport::expectEveryType;
using testsupport::UserDefaultTest;
using testsupport::writeEveryType;

TEST_F(UserDefaultTest, MissingKeysGiveTheDefaultAndAreNotPresent) {
  UserDefault* store = open();
  EXPECT_TRUE(store->getBoolForKey("touchState", true));
  EXPECT_EQ(store->getIntegerForKey("useCase", 2), 2);
  EXPECT_EQ(store->getStringForKey("exitImagePath", "NULL"), "NULL");
  EXPECT_EQ(store->getDoubleForKey("x", 2.5), 2.5);
  EXPECT_FALSE(store->hasKey("touchState"));
  EXPECT_EQ(store->getPath(), dbPath);
}

TEST_F(UserDefaultTest, ValuesSurviveReopening) {
  writeEveryType(open());
  UserDefault::destroyInstance();
  expectEveryType(open());
}

TEST_F(UserDefaultTest, TheExitWritesEverythingThrough) {
  pid_t child = fork();
  if (child == 0) {
    writeEveryType(UserDefault::openAt(dbPath));
    stage::host::exitProcess();  // no handler: std::exit, the store is never closed
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  expectEveryType(open());
}

// The game killed mid-play, while it writes two keys in order at every step: what was set
// kDurableWithin before the kill is on file, and the file holds one moment of the play
// (never the second key's step without the first's).
TEST_F(UserDefaultTest, AKilledGameKeepsWhatItSetBeforeThePromisedDelay) {
  int reports[2];
  ASSERT_EQ(pipe(reports), 0);
  pid_t child = fork();
  if (child == 0) {
    close(reports[0]);
    UserDefault* store = UserDefault::openAt(dbPath);
    writeEveryType(store);
    for (int step = 1;; ++step) {
      store->setIntegerForKey("first", step);
      store->setIntegerForKey("second", step);
      if (write(reports[1], &step, sizeof step) != sizeof step) _exit(1);
      usleep(500);
    }
  }
  close(reports[1]);
  using Clock = std::chrono::steady_clock;
  std::vector<std::pair<Clock::time_point, int>> reported;  // each step, once it was set
  Clock::time_point start = Clock::now();
  int step = 0;
  while (Clock::now() - start < std::chrono::milliseconds(400) && read(reports[0], &step, sizeof step) == sizeof step)
    reported.emplace_back(Clock::now(), step);
  Clock::time_point killed = Clock::now();
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(reports[0]);
  ASSERT_GT(reported.size(), 10u);

  int settled = 0;  // the last step set at least the promised delay before the kill
  for (const auto& [at, n] : reported)
    if (at + UserDefault::kDurableWithin <= killed) settled = n;
  ASSERT_GT(settled, 0);
  UserDefault* store = open();
  expectEveryType(store);
  int first = store->getIntegerForKey("first", 0), second = store->getIntegerForKey("second", 0);
  EXPECT_GE(second, settled);
  EXPECT_LE(first, reported.back().second + 1);
  EXPECT_TRUE(first == second || first == second + 1) << "first " << first << ", second " << second;
}

// After a flush the database file alone holds every value, as it would after a power
// cut that lost what the file system had not yet put on the device.
TEST_F(UserDefaultTest, FlushingPutsEveryValueIntoTheDatabaseFileItself) {
  writeEveryType(open());
  UserDefault::flushInstance();
  std::string copy = dir.file("copy.sqlite");
  std::filesystem::copy_file(dbPath, copy);  // without the log beside it
  UserDefault::destroyInstance();
  expectEveryType(UserDefault::openAt(copy));
}

TEST_F(UserDefaultTest, OverwritingAndDeletingAKey) {
  UserDefault* store = open();
  store->setIntegerForKey("load", 5);
  store->setIntegerForKey("load", 9);
  EXPECT_EQ(store->getIntegerForKey("load", 0), 9);
  store->setStringForKey("load", "text now");
  EXPECT_EQ(store->getStringForKey("load", ""), "text now");
  store->deleteValueForKey("load");
  EXPECT_FALSE(store->hasKey("load"));
  EXPECT_EQ(store->getIntegerForKey("load", 5), 5);
  store->deleteValueForKey("never-written");  // harmless
}

struct CrossRead {
  const char* name;
  std::function<void(UserDefault*)> write;
  bool asBool;
  int asInt;
  double asDouble;
  std::string asString;
};

void PrintTo(const CrossRead& c, std::ostream* out) { *out << c.name; }

class UserDefaultCrossReadTest : public UserDefaultTest, public ::testing::WithParamInterface<CrossRead> {};

// The defaults passed to every read; a read that cannot convert gives them back.
constexpr bool kBool = false;
constexpr int kInt = -99;
constexpr double kDouble = -9.5;
const std::string kString = "default";

TEST_P(UserDefaultCrossReadTest, ReadsAsEveryType) {
  const CrossRead& c = GetParam();
  UserDefault* store = open();
  c.write(store);
  EXPECT_EQ(store->getBoolForKey("k", kBool), c.asBool);
  EXPECT_EQ(store->getIntegerForKey("k", kInt), c.asInt);
  EXPECT_DOUBLE_EQ(store->getDoubleForKey("k", kDouble), c.asDouble);
  EXPECT_FLOAT_EQ(store->getFloatForKey("k", float(kDouble)), float(c.asDouble));
  EXPECT_EQ(store->getStringForKey("k", kString), c.asString);
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, UserDefaultCrossReadTest,
    ::testing::Values(
        CrossRead{"BoolTrue", [](UserDefault* s) { s->setBoolForKey("k", true); }, true, 1, 1, "1"},
        CrossRead{"BoolFalse", [](UserDefault* s) { s->setBoolForKey("k", false); }, false, 0, 0, "0"},
        CrossRead{"Int", [](UserDefault* s) { s->setIntegerForKey("k", 42); }, true, 42, 42, "42"},
        CrossRead{"Double", [](UserDefault* s) { s->setDoubleForKey("k", -2.75); }, true, -2, -2.75, "-2.75"},
        CrossRead{"HugeDouble", [](UserDefault* s) { s->setDoubleForKey("k", 1e12); }, true, kInt, 1e12, "1e+12"},
        CrossRead{"TextNumber", [](UserDefault* s) { s->setStringForKey("k", " 17 "); }, kBool, 17, 17, " 17 "},
        CrossRead{"TextTrue", [](UserDefault* s) { s->setStringForKey("k", "true"); }, true, kInt, kDouble, "true"},
        CrossRead{"TextOne", [](UserDefault* s) { s->setStringForKey("k", "1"); }, true, 1, 1, "1"},
        CrossRead{"TextReal", [](UserDefault* s) { s->setStringForKey("k", "3.5"); }, kBool, kInt, 3.5, "3.5"},
        CrossRead{"TextNumberWithTail", [](UserDefault* s) { s->setStringForKey("k", "12px"); }, kBool, kInt, kDouble, "12px"},
        CrossRead{"TextOutOfIntRange", [](UserDefault* s) { s->setStringForKey("k", "99999999999"); }, kBool, kInt, 99999999999.0, "99999999999"},
        CrossRead{"TextNull", [](UserDefault* s) { s->setStringForKey("k", "NULL"); }, kBool, kInt, kDouble, "NULL"},
        CrossRead{"EmptyText", [](UserDefault* s) { s->setStringForKey("k", ""); }, kBool, kInt, kDouble, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserDefaultTest, TwoThreadsWritingAtOnceLoseNothing) {
  UserDefault* store = open();
  testsupport::LogCapture log;
  constexpr int kWrites = 200;
  auto writer = [&](const std::string& prefix) {
    for (int i = 0; i < kWrites; ++i) {
      store->setIntegerForKey((prefix + std::to_string(i)).c_str(), i);
      store->setIntegerForKey("shared", i);
      store->getIntegerForKey("shared", -1);
    }
  };
  std::thread host(writer, "host");
  writer("main");
  host.join();
  for (int i = 0; i < kWrites; ++i) {
    ASSERT_EQ(store->getIntegerForKey(("host" + std::to_string(i)).c_str(), -1), i);
    ASSERT_EQ(store->getIntegerForKey(("main" + std::to_string(i)).c_str(), -1), i);
  }
  EXPECT_EQ(store->getIntegerForKey("shared", -1), kWrites - 1);
  EXPECT_TRUE(log.messages().empty());
}

// Another program holds the file for writing: the game's sets neither wait for it nor
// fail; they are read back at once and reach the file once it is let go.
TEST_F(UserDefaultTest, ASetNeverWaitsForAFileHeldByAnotherProgram) {
  writeEveryType(open());
  UserDefault::destroyInstance();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dbPath.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  testsupport::LogCapture log;

  UserDefault* store = open();
  expectEveryType(store);  // read as it was
  std::vector<std::string> observed;
  store->setWriteObserver([&](const std::string& key) { observed.push_back(key); });
  auto setWhileHeld = std::async(std::launch::async, [store] {
    for (int i = 0; i < 50; ++i) store->setIntegerForKey("adData", i);
    store->setBoolForKey(nullptr, true);  // no key: ignored
  });
  ASSERT_EQ(setWhileHeld.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "a set waited";
  EXPECT_EQ(store->getIntegerForKey("adData", -1), 49);
  EXPECT_EQ(observed.size(), 50u);
  EXPECT_FALSE(std::filesystem::exists(dbPath + ".corrupt-1"));

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store->setBoolForKey("touchState", true);  // the next write tries again
  UserDefault::destroyInstance();
  store = open();
  EXPECT_EQ(store->getIntegerForKey("adData", -1), 49);
  EXPECT_TRUE(store->getBoolForKey("touchState", false));
  expectEveryType(store);
  EXPECT_LE(log.matching("cannot be written").size(), 1u);
}

TEST_F(UserDefaultTest, TheWriteObserverSeesEverySetInOrder) {
  UserDefault* store = open();
  std::vector<std::string> keys;
  store->setWriteObserver([&](const std::string& key) {
    keys.push_back(key + "=" + store->getStringForKey(key.c_str(), "?"));  // already stored
  });
  writeEveryType(store);
  store->deleteValueForKey("soundState");  // not a set
  EXPECT_EQ(keys, (std::vector<std::string>{"soundState=1", "HandPointerPosition=7", "negative=-2147483648",
                                            "float=0.25", "double=0.3333333333333333",
                                            "rulesMetaResponce=a=on|b=off|Zoë \"quoted\"", "empty="}));

  store->setWriteObserver(nullptr);
  store->setBoolForKey("firstStart", true);
  EXPECT_EQ(keys.size(), 7u);
}

TEST_F(UserDefaultTest, SharedStoreLivesInTheWritableFolder) {
  std::string previous = stage::FileUtils::getInstance()->getWritablePath();
  stage::FileUtils::getInstance()->setWritablePath(dir.path() + "/");
  UserDefault::destroyInstance();
  UserDefault::getInstance()->setBoolForKey("firstStart", true);
  EXPECT_EQ(UserDefault::getInstance()->getPath(), dir.path() + "/UserDefault.sqlite");
  UserDefault::destroyInstance();
  stage::FileUtils::getInstance()->setWritablePath(previous);
  EXPECT_TRUE(open()->getBoolForKey("firstStart", false));  // the same file
}
