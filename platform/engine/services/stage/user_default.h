// user_default.h: the key-value store (one SQLite file in the writable folder).
// Holds: UserDefault — typed get with a default and set for bool, int, float, double and
//        string, safe to call from several threads. The values live in memory for the
//        run: a set is read back at once and costs its caller no disk time; a worker
//        thread writes it to the file within kDurableWithin (then it survives the game
//        being killed), and flushInstance() writes everything through (the host calls it
//        when the game goes to the background or exits). A file that refuses writes is
//        logged once and tried again on later writes while the game plays on from memory.
//        A damaged file is set aside as "<file>.corrupt-<n>" (the newest three are kept)
//        and replaced by an empty store (one log line); the game goes on with the defaults.
//        A text value is at most kMaxValueBytes long: a longer one is never stored (the set
//        removes the key and logs one line), and one found in the file at open reads as
//        absent, is removed from the file and its space given back (one log line).
//        Anything at the file's path that is not a regular file (a FIFO, a socket, a
//        device, a symlink to one) is left alone: one log line, and the run plays on from
//        memory as with a read-only folder.
//        An optional write observer is told the key after each set.
// Reading a key as another type than it was written as:
//   bool   from a number: non-zero is true; from text: "true"/"1" and "false"/"0".
//   int    from a real: truncated toward zero; from text: the whole text as a decimal
//          integer. Out of int's range or unparsable: the default.
//   float, double  from an integer: converted; from text: the whole text as a number.
//   string from a bool or int: decimal ("1", "0", "42"); from a float or double: the
//          shortest text that reads back exactly.
//   Anything that cannot be read as the asked type gives the default.
// Depends on: SQLite and a worker thread (in the .cpp only).
#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace stage {

class UserDefault {
 public:
  // A value set is written to the file at most this long after the set, while the file
  // takes writes.
  static constexpr std::chrono::milliseconds kDurableWithin{100};
  // The longest text a value may be, in bytes. The game's longest values are the cached
  // promotion rules, bounded at 16 KB where they are fetched.
  static constexpr size_t kMaxValueBytes = 64 * 1024;

  // The shared store, opened on first use at FileUtils' writable path + "UserDefault.sqlite".
  static UserDefault* getInstance();
  // Writes everything through and closes the shared store (tests reopen it on another
  // file with openAt).
  static void destroyInstance();
  // Opens the shared store on a given file (tests, the scenario runner's --data).
  static UserDefault* openAt(const std::string& databasePath);
  // Writes everything set so far through to the file and syncs it, and returns when that
  // is done or the file refused it. Nothing happens when no store is open.
  static void flushInstance();

  bool getBoolForKey(const char* key, bool defaultValue = false);
  int getIntegerForKey(const char* key, int defaultValue = 0);
  float getFloatForKey(const char* key, float defaultValue = 0);
  double getDoubleForKey(const char* key, double defaultValue = 0);
  std::string getStringForKey(const char* key, const std::string& defaultValue = "");
  void setBoolForKey(const char* key, bool value);
  void setIntegerForKey(const char* key, int value);
  void setFloatForKey(const char* key, float value);
  void setDoubleForKey(const char* key, double value);
  void setStringForKey(const char* key, const std::string& value);
  bool hasKey(const char* key);
  void deleteValueForKey(const char* key);
  const std::string& getPath() const;

  // Called with the key after each set (not for deletes), on the thread that wrote, once
  // the value can be read back, outside the store's lock; an empty function removes it.
  // Meant for tests and tools that follow the writes in their order.
  using WriteObserver = std::function<void(const std::string& key)>;
  void setWriteObserver(WriteObserver observer);

 private:
  explicit UserDefault(const std::string& databasePath);
  ~UserDefault();
  struct File;
  std::unique_ptr<File> file_;
  void written(const char* key);
};

}  // namespace stage
