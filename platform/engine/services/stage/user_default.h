// user_default.h: the key-value store (one SQLite file in the writable folder).
// Holds: UserDefault — typed get with a default and set for bool, int, float, double and
//        string. Every write is durable at once; safe to call from several threads.
// Depends on: SQLite (in the .cpp only).
#pragma once
#include <string>

namespace stage {

class UserDefault {
 public:
  // The shared store, opened on first use at FileUtils' writable path + "UserDefault.sqlite".
  static UserDefault* getInstance();
  // Closes the shared store (tests reopen it on another file with openAt).
  static void destroyInstance();
  // Opens the shared store on a given file (tests, the scenario runner's --data).
  static UserDefault* openAt(const std::string& databasePath);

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
};

}  // namespace stage
