// browser_store.cpp: memory, written behind to the page's local storage (see browser_store.h).
// Depends on: browser_store.h, stage/browser_storage.h, the core log, emscripten.
#include "browser_store.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <charconv>
#include <cstdlib>

#include "stage/browser_storage.h"
#include "stage/log.h"

// Every item under the prefix as "<key bytes>:<key><value bytes>:<value>", malloc'd.
EM_JS(char*, kw_storage_read_all, (const char* prefix), {
  var p = UTF8ToString(prefix), out = "";
  try {
    for (var i = 0; i < localStorage.length; ++i) {
      var k = localStorage.key(i);
      if (k === null || k.indexOf(p) !== 0) continue;
      var key = k.substring(p.length), value = localStorage.getItem(k) || "";
      out += lengthBytesUTF8(key) + ":" + key + lengthBytesUTF8(value) + ":" + value;
    }
  } catch (e) {
    console.log("kestrawin: local storage cannot be read: " + e);
  }
  var size = lengthBytesUTF8(out) + 1, buffer = _malloc(size);
  stringToUTF8(out, buffer, size);
  return buffer;
});

// Sets (value non-null) or removes one item; 0 when the storage refuses it (the reason is
// left in kw_storage_error).
EM_JS(int, kw_storage_write, (const char* prefix, const char* key, const char* value), {
  try {
    var k = UTF8ToString(prefix) + UTF8ToString(key);
    if (value) localStorage.setItem(k, UTF8ToString(value)); else localStorage.removeItem(k);
    return 1;
  } catch (e) {
    Module.kwStorageError = String(e);
    return 0;
  }
});

EM_JS(char*, kw_storage_error, (), {
  var text = Module.kwStorageError || "refused", size = lengthBytesUTF8(text) + 1, buffer = _malloc(size);
  stringToUTF8(text, buffer, size);
  return buffer;
});

namespace stage {
namespace {

std::string playerStorePath, playerStorePrefix;

std::string takeString(char* text) {
  std::string s(text ? text : "");
  std::free(text);
  return s;
}

// Reads "<n>:" then n bytes from `at`; false when the text is cut short.
bool readField(std::string_view all, size_t& at, std::string_view& field) {
  size_t colon = all.find(':', at);
  size_t n = 0;
  if (colon == std::string_view::npos) return false;
  auto [end, ec] = std::from_chars(all.data() + at, all.data() + colon, n);
  if (ec != std::errc() || end != all.data() + colon || colon + 1 + n > all.size()) return false;
  field = all.substr(colon + 1, n);
  at = colon + 1 + n;
  return true;
}

}  // namespace

void web::keepStoreInLocalStorage(const std::string& path, const std::string& prefix) {
  playerStorePath = path;
  playerStorePrefix = prefix;
}

namespace detail {

BrowserStore::BrowserStore(std::string path) : path_(std::move(path)) {
  if (path_ != playerStorePath || playerStorePrefix.empty()) return;
  prefix_ = playerStorePrefix;
  std::string all = takeString(kw_storage_read_all(prefix_.c_str()));
  std::string_view view(all);
  size_t at = 0;
  while (at < view.size()) {
    std::string_view key, text;
    if (!readField(view, at, key) || !readField(view, at, text)) {
      STAGE_WARN("key-value store: local storage under \"%s\" is cut short; the rest is not read", prefix_.c_str());
      break;
    }
    std::optional<StoredValue> value = fromStoredText(text);
    if (value && isOversized(*value)) {
      STAGE_WARN("key-value store %s: \"%.*s\" is longer than a value may be; it reads as absent and is removed",
                 path_.c_str(), int(key.size()), key.data());
      pending_.emplace(std::string(key), std::nullopt);
    } else if (value) {
      values_.emplace(std::string(key), std::move(*value));
    } else {
      STAGE_WARN("key-value store: \"%s%.*s\" holds no value this game wrote; it is left out", prefix_.c_str(),
                 int(key.size()), key.data());
    }
  }
}

BrowserStore::~BrowserStore() {
  if (timer_) emscripten_clear_timeout(timer_);
  timer_ = 0;
  write();
}

StoredValue BrowserStore::get(std::string_view key) const {
  auto found = values_.find(key);
  return found == values_.end() ? StoredValue{} : found->second;
}

bool BrowserStore::contains(std::string_view key) const { return values_.find(key) != values_.end(); }

void BrowserStore::set(std::string_view key, StoredValue value) {
  if (isOversized(value)) {
    STAGE_WARN("key-value store %s: \"%.*s\" not stored, %zu bytes are more than the %zu a value may have; it reads as absent",
               path_.c_str(), int(key.size()), key.data(), std::get<std::string>(value).size(), kMaxValueBytes);
    return changed(key, std::nullopt);
  }
  changed(key, std::move(value));
}

void BrowserStore::erase(std::string_view key) { changed(key, std::nullopt); }

void BrowserStore::changed(std::string_view key, std::optional<StoredValue> value) {
  applyChange(values_, key, value);
  if (prefix_.empty()) return;
  pending_.insert_or_assign(std::string(key), std::move(value));
  if (timer_) return;
  double wait = std::max(double(kGatherDelay.count()), retryAt_ - emscripten_get_now());
  timer_ = emscripten_set_timeout(&BrowserStore::timerFired, wait, this);
}

void BrowserStore::timerFired(void* self) {
  auto* store = static_cast<BrowserStore*>(self);
  store->timer_ = 0;
  store->write();
}

void BrowserStore::flush() {
  if (timer_) emscripten_clear_timeout(timer_);
  timer_ = 0;
  write();
}

// Writes the pending changes in the order of their keys; what the storage refuses stays
// pending (newer changes replace it) for the next attempt.
void BrowserStore::write() {
  if (prefix_.empty() || pending_.empty()) return;
  for (auto it = pending_.begin(); it != pending_.end();) {
    std::string text = it->second ? storedText(*it->second) : std::string();
    if (!kw_storage_write(prefix_.c_str(), it->first.c_str(), it->second ? text.c_str() : nullptr)) {
      retryAt_ = emscripten_get_now() + double(kRetryPause.count());
      if (!failing_)
        STAGE_ERROR("key-value store %s cannot be written (%s); settings are kept in memory and written when it takes them",
                    path_.c_str(), takeString(kw_storage_error()).c_str());
      failing_ = true;
      return;
    }
    it = pending_.erase(it);
  }
  if (failing_) STAGE_LOG("key-value store %s is written again", path_.c_str());
  failing_ = false;
}

}  // namespace detail
}  // namespace stage
