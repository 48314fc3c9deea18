// settings_fuzz.cpp: the key-value store opening whatever file it finds. Each input is
// the store's file; the store opens it, reads the game's keys as every type, writes one,
// and closes. A damaged file must leave a working store (the game goes on with defaults).
// Depends on: fuzz_support.h, stage/user_default.h (its public interface only).
#include <filesystem>

#include "fuzz_support.h"
#include "stage/user_default.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ec;
  fs::path folder = fs::path(fuzz::scratchDir()) / "store";
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  fs::path file = folder / "UserDefault.sqlite";
  fuzz::writeInput("store/UserDefault.sqlite", data, size);

  stage::UserDefault* store = stage::UserDefault::openAt(file.string());
  for (const char* key : {"useCase", "soundState", "rulesMetaResponce", "HandPointerPosition", "adData", ""}) {
    store->hasKey(key);
    store->getBoolForKey(key, true);
    store->getIntegerForKey(key, 7);
    store->getFloatForKey(key, 0.5f);
    store->getDoubleForKey(key, 0.25);
    store->getStringForKey(key, "default");
  }
  store->setIntegerForKey("fuzzed", 42);
  FUZZ_CHECK(store->getIntegerForKey("fuzzed") == 42);
  store->deleteValueForKey("useCase");
  FUZZ_CHECK(!store->hasKey("useCase"));
  stage::UserDefault::destroyInstance();
  return 0;
}
