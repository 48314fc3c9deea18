// user_default_faults_test.cpp: the key-value store on bad files and unwilling disks —
// damaged files set aside (the newest three kept) and replaced by a fresh store; a full
// disk, a read-only file and a read-only folder, where the game plays on from memory,
// logs once, keeps the file as it was and writes to it once it can; no litter of
// set-aside files on a full disk; a folder that appears later; a FIFO, socket, device or
// folder at the store's path (or its log's), left alone while the game plays on from
// memory; values too long to keep, never stored and removed from a file that has them.
// The disk cases run in a child process: a small disk of its own (skipped where no tmpfs
// can be mounted), and without root's right to write past file modes.
// Depends on: stage/user_default.h, SQLite, support (TempDir, LogCapture, store fixture,
//        child processes).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "stage/user_default.h"
#include "support/child_process.h"
#include "support/log_capture.h"
#include "support/store_fixture.h"
#include "support/temp_dir.h"

using stage::UserDefault;
using testsupport::kStoreTable;
using testsupport::makeStoreFile;
using testsupport::readFile;
using testsupport::setAsideFiles;
using testsupport::UserDefaultTest;
using testsupport::writeFile;

namespace {

// What a previous run left in the store: the exit dialog's touchState = false among it.
const std::string kPreviousRun = "INSERT INTO kv VALUES('soundState', 1), ('touchState', 0), ('adData', 3);";

void fillWithValues(const std::string& path) {
  UserDefault* store = UserDefault::openAt(path);
  for (int i = 0; i < 300; ++i) store->setStringForKey(std::to_string(i).c_str(), std::string(100, 'v'));
  UserDefault::destroyInstance();
}

// A file that is not a usable store is moved aside untouched, and an empty store that
// keeps what is written next takes its place.
struct BadFile {
  const char* name;
  std::function<void(const std::string& path)> make;
};

void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

class UserDefaultBadFileTest : public UserDefaultTest, public ::testing::WithParamInterface<BadFile> {};

}  // namespace

TEST_P(UserDefaultBadFileTest, IsSetAsideAndReplacedByAnEmptyStore) {
  GetParam().make(dbPath);
  std::string original = readFile(dbPath);
  testsupport::LogCapture log;

  UserDefault* store = open();
  EXPECT_FALSE(store->hasKey("soundState"));
  EXPECT_EQ(store->getIntegerForKey("adData", 5), 5);
  store->setBoolForKey("touchState", true);
  EXPECT_EQ(readFile(dbPath + ".corrupt-1"), original);
  EXPECT_EQ(log.matching(".corrupt-1").size(), 1u);

  UserDefault::destroyInstance();
  store = open();
  EXPECT_TRUE(store->getBoolForKey("touchState", false));
  EXPECT_FALSE(store->hasKey("soundState"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, UserDefaultBadFileTest,
    ::testing::Values(
        BadFile{"Garbage", [](const std::string& p) { writeFile(p, std::string(5000, 'x')); }},
        BadFile{"TruncatedDatabase",
                [](const std::string& p) {
                  fillWithValues(p);
                  std::string bytes = readFile(p);
                  writeFile(p, bytes.substr(0, bytes.size() / 2));
                }},
        BadFile{"DamagedPages",
                [](const std::string& p) {
                  fillWithValues(p);
                  std::string bytes = readFile(p);
                  for (size_t at = 4096; at < bytes.size(); at += 7) bytes[at] = '\x5a';
                  writeFile(p, bytes);
                }},
        BadFile{"AnotherShape", [](const std::string& p) { makeStoreFile(p, "CREATE TABLE kv(a INTEGER, b INTEGER, c INTEGER)"); }},
        // Byte 18 of the header names the format version needed to write the file: one
        // newer than SQLite's makes it open the file read-only.
        BadFile{"HeaderAsksForANewerWriter",
                [](const std::string& p) {
                  makeStoreFile(p, kStoreTable + kPreviousRun);
                  std::string bytes = readFile(p);
                  bytes[18] = 3;
                  writeFile(p, bytes);
                }},
        // Rows stored in descending order under the ascending table's text: the quick
        // check passes, look-ups miss.
        BadFile{"RowsOutOfKeyOrder",
                [](const std::string& p) {
                  makeStoreFile(p, "CREATE TABLE kv(key TEXT NOT NULL, value, PRIMARY KEY(key DESC)) WITHOUT ROWID;" +
                                       kPreviousRun +
                                       "PRAGMA writable_schema=ON;"
                                       "UPDATE sqlite_master SET sql = 'CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, "
                                       "value) WITHOUT ROWID' WHERE name = 'kv';");
                }},
        BadFile{"KeyTableWithoutAPrimaryKey",
                [](const std::string& p) { makeStoreFile(p, "CREATE TABLE kv(key TEXT, value);" + kPreviousRun); }},
        BadFile{"KeyTableWithATrigger",
                [](const std::string& p) {
                  makeStoreFile(p, kStoreTable + kPreviousRun +
                                       "CREATE TRIGGER keep BEFORE INSERT ON kv BEGIN SELECT RAISE(IGNORE); END;");
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserDefaultTest, ASoundFileOfTheGamesFormatIsReadAsItIs) {
  makeStoreFile(dbPath, kStoreTable + kPreviousRun);
  UserDefault* store = open();
  EXPECT_TRUE(store->getBoolForKey("soundState", false));
  EXPECT_FALSE(store->getBoolForKey("touchState", true));
  EXPECT_EQ(store->getIntegerForKey("adData", 0), 3);
  EXPECT_TRUE(setAsideFiles(dir).empty());
}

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

TEST_F(UserDefaultTest, OnlyTheNewestThreeSetAsideFilesAreKept) {
  const char* starts[] = {"first", "second", "third", "fourth", "fifth"};
  for (const char* bad : starts) {
    writeFile(dbPath, std::string(bad) + " bad file, long enough to be looked at by the database...........");
    open()->setIntegerForKey("adData", 50);
    UserDefault::destroyInstance();
  }
  EXPECT_EQ(setAsideFiles(dir), (std::set<std::string>{"UserDefault.sqlite.corrupt-3", "UserDefault.sqlite.corrupt-4",
                                                      "UserDefault.sqlite.corrupt-5"}));
  EXPECT_EQ(readFile(dbPath + ".corrupt-3").substr(0, 5), "third");
  EXPECT_EQ(readFile(dbPath + ".corrupt-5").substr(0, 5), "fifth");
  EXPECT_EQ(open()->getIntegerForKey("adData", 0), 50);
}

TEST_F(UserDefaultTest, AFolderThatAppearsLaterGetsTheRunsValues) {
  testsupport::LogCapture log;
  std::string folder = dir.file("not-yet");
  UserDefault* store = UserDefault::openAt(folder + "/UserDefault.sqlite");
  store->setIntegerForKey("HandPointerPosition", 4);
  EXPECT_EQ(store->getIntegerForKey("HandPointerPosition", 0), 4);
  UserDefault::flushInstance();
  EXPECT_EQ(log.matching("kept in memory").size(), 1u);

  std::filesystem::create_directory(folder);
  store->setBoolForKey("touchState", true);
  UserDefault::destroyInstance();
  store = UserDefault::openAt(folder + "/UserDefault.sqlite");
  EXPECT_EQ(store->getIntegerForKey("HandPointerPosition", 0), 4);
  EXPECT_TRUE(store->getBoolForKey("touchState", false));
  EXPECT_EQ(log.matching("is written again").size(), 1u);
}

// --- disks that refuse writes -------------------------------------------------------------

namespace {

constexpr size_t kSmallDisk = 256 * 1024;

// Writes a file until the disk is full.
void fillDisk(const std::string& path) {
  std::FILE* filler = std::fopen(path.c_str(), "wb");
  ASSERT_NE(filler, nullptr);
  std::string block(4096, 'f');
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
  }
  std::fclose(filler);
}

struct Unwritable {
  const char* name;
  bool ownDisk;  // the folder is a small disk of the child's own
  std::function<void(const testsupport::TempDir&, const std::string& store)> refuse, allow;
};

void PrintTo(const Unwritable& c, std::ostream* out) { *out << c.name; }

class UserDefaultUnwritableTest : public UserDefaultTest, public ::testing::WithParamInterface<Unwritable> {};

// Into the child's own world: its small disk, and file modes that hold.
void enterWorld(const testsupport::TempDir& dir, bool ownDisk) {
  if (ownDisk && !testsupport::mountSmallDisk(dir.path(), kSmallDisk)) testsupport::skipChild("no tmpfs can be mounted here");
  testsupport::asPlainUser(dir.path());
}

}  // namespace

// The game plays on from memory (the start-up defaults make the menu take taps), says so
// once, leaves the file as it was, and writes the run's values once the file takes them.
TEST_P(UserDefaultUnwritableTest, TheGamePlaysOnAndTheFileGetsTheValuesOnceItCan) {
  const Unwritable& c = GetParam();
  EXPECT_CHILD_PASSES([&] {
    enterWorld(dir, c.ownDisk);
    UserDefault* before = open();  // the previous run
    before->setBoolForKey("soundState", true);
    before->setBoolForKey("touchState", false);
    before->setIntegerForKey("adData", 3);
    before->setStringForKey("exitImagePath", "/x/exit.png");
    UserDefault::destroyInstance();
    c.refuse(dir, dbPath);
    testsupport::LogCapture log;

    UserDefault* store = open();
    EXPECT_FALSE(store->getBoolForKey("touchState", true)) << "the file's values are read";
    store->setBoolForKey("touchState", true);
    store->setIntegerForKey("adData", 0);
    for (int i = 0; i < 3; ++i) {
      store->setIntegerForKey("HandPointerPosition", i);
      UserDefault::flushInstance();  // an attempt, refused
    }
    EXPECT_TRUE(store->getBoolForKey("touchState", false));
    EXPECT_EQ(store->getIntegerForKey("HandPointerPosition", -1), 2);
    EXPECT_EQ(log.matching("kept in memory").size(), 1u) << "logged once";
    EXPECT_TRUE(setAsideFiles(dir).empty());

    c.allow(dir, dbPath);
    store->setIntegerForKey("load", 5);  // the next write tries again
    UserDefault::destroyInstance();
    store = open();
    EXPECT_TRUE(store->getBoolForKey("touchState", false));
    EXPECT_EQ(store->getIntegerForKey("adData", -1), 0);
    EXPECT_EQ(store->getIntegerForKey("HandPointerPosition", -1), 2);
    EXPECT_EQ(store->getIntegerForKey("load", -1), 5);
    EXPECT_TRUE(store->getBoolForKey("soundState", false)) << "what the run did not change stays";
    EXPECT_EQ(store->getStringForKey("exitImagePath", ""), "/x/exit.png");
    EXPECT_EQ(log.matching("is written again").size(), 1u);
    EXPECT_TRUE(setAsideFiles(dir).empty());
    if (::testing::Test::HasFailure())
      for (const std::string& line : log.messages()) std::printf("logged: %s\n", line.c_str());
  });
}

INSTANTIATE_TEST_SUITE_P(
    Disks, UserDefaultUnwritableTest,
    ::testing::Values(
        Unwritable{"FullDisk", true,
                   [](const testsupport::TempDir& d, const std::string&) { fillDisk(d.file("filler")); },
                   [](const testsupport::TempDir& d, const std::string&) { std::filesystem::remove(d.file("filler")); }},
        Unwritable{"ReadOnlyFile", false, [](const testsupport::TempDir&, const std::string& p) { chmod(p.c_str(), 0444); },
                   [](const testsupport::TempDir&, const std::string& p) { chmod(p.c_str(), 0644); }},
        Unwritable{"ReadOnlyFolder", false,
                   [](const testsupport::TempDir& d, const std::string&) { chmod(d.path().c_str(), 0555); },
                   [](const testsupport::TempDir& d, const std::string&) { chmod(d.path().c_str(), 0755); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Starting again and again on a full disk with no store yet leaves nothing set aside.
TEST_F(UserDefaultTest, AFullDiskGetsNoSetAsideFiles) {
  EXPECT_CHILD_PASSES([&] {
    enterWorld(dir, true);
    fillDisk(dir.file("filler"));
    for (int start = 0; start < 3; ++start) {
      UserDefault* store = open();
      store->setBoolForKey("touchState", true);
      EXPECT_TRUE(store->getBoolForKey("touchState", false));
      UserDefault::destroyInstance();
    }
    EXPECT_TRUE(setAsideFiles(dir).empty());
  });
}

// --- what is not a store file --------------------------------------------------------------

namespace {

struct NotAFile {
  const char* name;
  const char* suffix;  // of the name that is not a regular file: "" (the store) or "-wal"
  std::function<void(const testsupport::TempDir& dir, const std::string& path)> make;
};

void PrintTo(const NotAFile& c, std::ostream* out) { *out << c.name; }

class UserDefaultNotAFileTest : public UserDefaultTest, public ::testing::WithParamInterface<NotAFile> {};

void bindSocket(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);  // the socket's name stays in the folder
}

// The type bits of what is at `path` (not following a link).
mode_t kindAt(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

}  // namespace

// Opening a FIFO waits for a writer that never comes: before the first frame, and with
// no frame to notice a signal. Whatever is there is left as it is, one line says so, and
// the run keeps its settings in memory. The child gives up after 20 s (a hang fails).
TEST_P(UserDefaultNotAFileTest, IsLeftAloneWhileTheGamePlaysOnFromMemory) {
  const NotAFile& c = GetParam();
  EXPECT_CHILD_PASSES([&] {
    alarm(20);
    GetParam().make(dir, dbPath);
    std::string odd = dbPath + c.suffix;
    mode_t kind = kindAt(odd);
    testsupport::LogCapture log;

    UserDefault* store = open();
    EXPECT_FALSE(store->hasKey("touchState"));
    store->setBoolForKey("touchState", true);
    store->setIntegerForKey("HandPointerPosition", 3);
    UserDefault::flushInstance();
    EXPECT_TRUE(store->getBoolForKey("touchState", false));
    EXPECT_EQ(store->getIntegerForKey("HandPointerPosition", 0), 3);
    UserDefault::destroyInstance();

    EXPECT_EQ(log.matching("not a regular file").size(), 1u);
    EXPECT_EQ(log.matching("kept in memory").size(), 1u);
    EXPECT_EQ(kindAt(odd), kind) << "left as it was";
    EXPECT_TRUE(setAsideFiles(dir).empty());
    if (::testing::Test::HasFailure())
      for (const std::string& line : log.messages()) std::printf("logged: %s\n", line.c_str());
  });
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UserDefaultNotAFileTest,
    ::testing::Values(
        NotAFile{"Fifo", "", [](const testsupport::TempDir&, const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        NotAFile{"SymbolicLinkToAFifo", "",
                 [](const testsupport::TempDir& d, const std::string& p) {
                   ASSERT_EQ(mkfifo(d.file("pipe").c_str(), 0644), 0);
                   ASSERT_EQ(symlink(d.file("pipe").c_str(), p.c_str()), 0);
                 }},
        NotAFile{"Socket", "", [](const testsupport::TempDir&, const std::string& p) { bindSocket(p); }},
        NotAFile{"SymbolicLinkToADevice", "",
                 [](const testsupport::TempDir&, const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }},
        NotAFile{"Folder", "", [](const testsupport::TempDir&, const std::string& p) { std::filesystem::create_directory(p); }},
        NotAFile{"LogIsAFifo", "-wal",
                 [](const testsupport::TempDir&, const std::string& p) {
                   makeStoreFile(p, "PRAGMA journal_mode=WAL;" + kStoreTable + kPreviousRun);
                   ASSERT_EQ(mkfifo((p + "-wal").c_str(), 0644), 0);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- values too long to keep -----------------------------------------------------------------

// A value longer than the store keeps (a 2 MB rules text or blob an older game stored)
// reads as absent at once, is removed from the file, and the file gives its space back.
TEST_F(UserDefaultTest, AValueTooLongToKeepReadsAsAbsentAndTheFileShrinks) {
  const int kBytes = 2 * 1024 * 1024;
  const std::string n = std::to_string(kBytes);
  for (std::string value : {"replace(hex(zeroblob(" + n + ")), '00', 'x')", "randomblob(" + n + ")"}) {
    SCOPED_TRACE(value);
    std::filesystem::remove(dbPath);
    makeStoreFile(dbPath, kStoreTable + kPreviousRun + "INSERT INTO kv VALUES('rulesMetaResponce', " + value + ");");
    ASSERT_GT(std::filesystem::file_size(dbPath), uintmax_t(kBytes));
    testsupport::LogCapture log;

    UserDefault* store = open();
    EXPECT_FALSE(store->hasKey("rulesMetaResponce"));
    EXPECT_EQ(store->getStringForKey("rulesMetaResponce", "NULL"), "NULL");
    EXPECT_EQ(store->getIntegerForKey("adData", 0), 3) << "the other values are read";
    EXPECT_EQ(log.matching("\"rulesMetaResponce\" holds " + n + " bytes").size(), 1u);
    UserDefault::destroyInstance();

    EXPECT_LT(std::filesystem::file_size(dbPath), uintmax_t(64 * 1024));
    store = open();
    EXPECT_FALSE(store->hasKey("rulesMetaResponce"));
    EXPECT_TRUE(store->getBoolForKey("soundState", false));
    EXPECT_EQ(log.matching("holds").size(), 1u) << "gone from the file";
    UserDefault::destroyInstance();
  }
}

TEST_F(UserDefaultTest, ATextLongerThanAValueMayBeIsNeverStored) {
  testsupport::LogCapture log;
  UserDefault* store = open();
  const std::string longest(UserDefault::kMaxValueBytes, 'k');
  store->setStringForKey("rulesExitMetaResponce", longest);
  store->setStringForKey("rulesMetaResponce", "a=on");
  store->setStringForKey("rulesMetaResponce", longest + "!");

  EXPECT_EQ(store->getStringForKey("rulesExitMetaResponce", ""), longest);
  EXPECT_FALSE(store->hasKey("rulesMetaResponce")) << "the older value is not kept either";
  EXPECT_EQ(log.matching("\"rulesMetaResponce\" not stored").size(), 1u);
  UserDefault::destroyInstance();
  store = open();
  EXPECT_EQ(store->getStringForKey("rulesExitMetaResponce", ""), longest);
  EXPECT_EQ(store->getStringForKey("rulesMetaResponce", "NULL"), "NULL");
}
