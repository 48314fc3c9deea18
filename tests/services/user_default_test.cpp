// user_default_test.cpp: the key-value store — persistence across reopening and a process
// that ends right after writing, reads as another type, two writing threads, files that
// are corrupt, of another shape or cannot be created, and the write observer.
// Depends on: stage/user_default.h, stage/file_utils.h, support (TempDir, LogCapture).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <thread>
#include <vector>

#include "stage/file_utils.h"
#include "stage/user_default.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

using stage::UserDefault;

namespace {

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class UserDefaultTest : public ::testing::Test {
 protected:
  void TearDown() override { UserDefault::destroyInstance(); }
  UserDefault* open() { return UserDefault::openAt(dbPath); }
  testsupport::TempDir dir;
  std::string dbPath = dir.file("UserDefault.sqlite");
};

void writeEveryType(UserDefault* store) {
  store->setBoolForKey("soundState", true);
  store->setIntegerForKey("HandPointerPosition", 7);
  store->setIntegerForKey("negative", INT_MIN);
  store->setFloatForKey("float", 0.25f);
  store->setDoubleForKey("double", 1.0 / 3);
  store->setStringForKey("rulesMetaResponce", "a=on|b=off|Zoë \"quoted\"");
  store->setStringForKey("empty", "");
}

void expectEveryType(UserDefault* store) {
  EXPECT_TRUE(store->getBoolForKey("soundState", false));
  EXPECT_EQ(store->getIntegerForKey("HandPointerPosition", 0), 7);
  EXPECT_EQ(store->getIntegerForKey("negative", 0), INT_MIN);
  EXPECT_EQ(store->getFloatForKey("float", 0), 0.25f);
  EXPECT_EQ(store->getDoubleForKey("double", 0), 1.0 / 3);
  EXPECT_EQ(store->getStringForKey("rulesMetaResponce", "NULL"), "a=on|b=off|Zoë \"quoted\"");
  EXPECT_EQ(store->getStringForKey("empty", "NULL"), "");
  EXPECT_TRUE(store->hasKey("empty"));
}

}  // namespace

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

TEST_F(UserDefaultTest, ValuesSurviveAProcessThatEndsRightAfterWriting) {
  pid_t child = fork();
  if (child == 0) {
    writeEveryType(UserDefault::openAt(dbPath));
    _exit(0);  // no close, no destructors
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  expectEveryType(open());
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

// A file that is not a usable store is moved aside untouched, and an empty store that
// keeps what is written next takes its place.
struct BadFile {
  const char* name;
  std::function<void(const std::string& path)> make;
};

void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

class UserDefaultBadFileTest : public UserDefaultTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(UserDefaultBadFileTest, IsSetAsideAndReplacedByAnEmptyStore) {
  GetParam().make(dbPath);
  std::string original = readFile(dbPath);
  testsupport::LogCapture log;

  UserDefault* store = open();
  EXPECT_FALSE(store->hasKey("soundState"));
  EXPECT_EQ(store->getIntegerForKey("adData", 3), 3);
  store->setBoolForKey("soundState", true);
  EXPECT_EQ(readFile(dbPath + ".corrupt-1"), original);
  EXPECT_EQ(log.matching(".corrupt-1").size(), 1u);

  UserDefault::destroyInstance();
  EXPECT_TRUE(open()->getBoolForKey("soundState", false));
}

INSTANTIATE_TEST_SUITE_P(
    Files, UserDefaultBadFileTest,
    ::testing::Values(
        BadFile{"Garbage", [](const std::string& p) { writeFile(p, std::string(5000, 'x')); }},
        BadFile{"TruncatedDatabase",
                [](const std::string& p) {
                  {
                    UserDefault* store = UserDefault::openAt(p);
                    for (int i = 0; i < 300; ++i) store->setStringForKey(std::to_string(i).c_str(), std::string(100, 'v'));
                    UserDefault::destroyInstance();
                  }
                  std::string bytes = readFile(p);
                  writeFile(p, bytes.substr(0, bytes.size() / 2));
                }},
        BadFile{"DamagedPages",
                [](const std::string& p) {
                  {
                    UserDefault* store = UserDefault::openAt(p);
                    for (int i = 0; i < 300; ++i) store->setStringForKey(std::to_string(i).c_str(), std::string(100, 'v'));
                    UserDefault::destroyInstance();
                  }
                  std::string bytes = readFile(p);
                  for (size_t at = 4096; at < bytes.size(); at += 7) bytes[at] = '\x5a';
                  writeFile(p, bytes);
                }},
        BadFile{"AnotherShape",
                [](const std::string& p) {
                  sqlite3* db = nullptr;
                  sqlite3_open(p.c_str(), &db);
                  sqlite3_exec(db, "CREATE TABLE kv(a INTEGER, b INTEGER, c INTEGER)", nullptr, nullptr, nullptr);
                  sqlite3_close(db);
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserDefaultTest, EachBadFileGetsItsOwnNameAside) {
  writeFile(dbPath, "first bad file, long enough to be looked at by the database...........");
  open();
  UserDefault::destroyInstance();
  writeFile(dbPath, "second bad file, long enough to be looked at by the database..........");
  open()->setIntegerForKey("adData", 50);
  EXPECT_EQ(readFile(dbPath + ".corrupt-1").substr(0, 5), "first");
  EXPECT_EQ(readFile(dbPath + ".corrupt-2").substr(0, 6), "second");
  EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("adData", 0), 50);
}

TEST_F(UserDefaultTest, AStoreThatCannotBeCreatedKeepsValuesInMemory) {
  testsupport::LogCapture log;
  UserDefault* store = UserDefault::openAt(dir.file("missing-folder/UserDefault.sqlite"));
  store->setIntegerForKey("HandPointerPosition", 4);
  EXPECT_EQ(store->getIntegerForKey("HandPointerPosition", 0), 4);
  EXPECT_EQ(log.matching("in memory only").size(), 1u);
}

TEST_F(UserDefaultTest, AFileLockedByAnotherProgramIsLeftAlone) {
  writeEveryType(open());
  UserDefault::destroyInstance();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dbPath.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  testsupport::LogCapture log;

  UserDefault* store = open();
  store->setIntegerForKey("adData", 50);  // kept for this run
  EXPECT_EQ(store->getIntegerForKey("adData", 0), 50);
  EXPECT_EQ(log.matching("in use elsewhere").size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dbPath + ".corrupt-1"));

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  UserDefault::destroyInstance();
  expectEveryType(open());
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

TEST_F(UserDefaultTest, AWriteThatFailsIsNotObserved) {
  UserDefault* store = open();
  std::vector<std::string> keys;
  store->setWriteObserver([&](const std::string& key) { keys.push_back(key); });
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dbPath.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  testsupport::LogCapture log;

  store->setIntegerForKey("adData", 50);  // the file stays locked past the busy wait
  store->setBoolForKey(nullptr, true);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(log.matching("writing \"adData\" failed").size(), 1u);

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store->setIntegerForKey("adData", 50);
  EXPECT_EQ(keys, std::vector<std::string>{"adData"});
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
