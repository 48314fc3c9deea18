// store_fixture.h: what the key-value store's tests share.
// Holds: readFile / writeFile, a store file built by hand with plain SQL (makeStoreFile),
//        writeEveryType / expectEveryType (one value of each type and its reading back),
//        setAsideFiles (the "<file>.corrupt-<n>" names in a folder) and UserDefaultTest,
//        a fixture with a fresh folder and the store's file name in it.
// Depends on: gtest, SQLite, stage/user_default.h, temp_dir.h.
#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "stage/user_default.h"
#include "temp_dir.h"

namespace testsupport {

inline std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A database made with plain SQL, as another program (or an older game) would leave it.
inline void makeStoreFile(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// The table the store keeps, as the game has always made it.
inline const std::string kStoreTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

inline void writeEveryType(stage::UserDefault* store) {
  store->setBoolForKey("soundState", true);
  store->setIntegerForKey("HandPointerPosition", 7);
  store->setIntegerForKey("negative", INT_MIN);
  store->setFloatForKey("float", 0.25f);
  store->setDoubleForKey("double", 1.0 / 3);
  store->setStringForKey("rulesMetaResponce", "a=on|b=off|Zoë \"quoted\"");
  store->setStringForKey("empty", "");
}

inline void expectEveryType(stage::UserDefault* store) {
  EXPECT_TRUE(store->getBoolForKey("soundState", false));
  EXPECT_EQ(store->getIntegerForKey("HandPointerPosition", 0), 7);
  EXPECT_EQ(store->getIntegerForKey("negative", 0), INT_MIN);
  EXPECT_EQ(store->getFloatForKey("float", 0), 0.25f);
  EXPECT_EQ(store->getDoubleForKey("double", 0), 1.0 / 3);
  EXPECT_EQ(store->getStringForKey("rulesMetaResponce", "NULL"), "a=on|b=off|Zoë \"quoted\"");
  EXPECT_EQ(store->getStringForKey("empty", "NULL"), "");
  EXPECT_TRUE(store->hasKey("empty"));
}

inline std::set<std::string> setAsideFiles(const TempDir& dir) {
  std::set<std::string> aside;
  for (const std::string& name : dir.entries())
    if (name.find(".corrupt-") != std::string::npos) aside.insert(name);
  return aside;
}

class UserDefaultTest : public ::testing::Test {
 protected:
  void TearDown() override { stage::UserDefault::destroyInstance(); }
  stage::UserDefault* open() { return stage::UserDefault::openAt(dbPath); }
  TempDir dir;
  std::string dbPath = dir.file("UserDefault.sqlite");
};

}  // namespace testsupport
