// browser_store.cpp: memory, written behind to the page's local storage (see browser_store.h).
// Depends on: browser_store.h, stage/browser_storage.h, the core log, emscripten.
#include "browser_store.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdlib>

#include "stage/browser_storage.h"
#include "stage/log.h"

// Lists the items under the prefix, for kw_storage_item; their number.
EM_JS(int, kw_storage_items, (const char* prefix), {
  var p = UTF8ToString(prefix), items = [];
  try {
    for (var i = 0; i < localStorage.length; ++i) {
      var k = localStorage.key(i);
      if (k !== null && k.indexOf(p) === 0) items.push([k, localStorage.getItem(k) || ""]);
    }
  } catch (e) {
    console.log("kestrawin: local storage cannot be read: " + e);
  }
  Module.kwStorageItems = items;
  return items.length;
});

// Item i of the list: 1 with its key (after the prefix) and value in out[0], out[1], when
// both are well-formed text without a NUL; else 0 with its whole name escaped (JSON) in
// out[0], and the item removed. Each text is malloc'd.
EM_JS(int, kw_storage_item, (const char* prefix, int i, char** out), {
  function text(s) {
    var size = lengthBytesUTF8(s) + 1, buffer = _malloc(size);
    stringToUTF8(s, buffer, size);
    return buffer;
  }
  function plain(s) { return s.isWellFormed() && s.indexOf(String.fromCharCode(0)) < 0; }
  var item = Module.kwStorageItems[i], name = item[0], value = item[1];
  if (i + 1 === Module.kwStorageItems.length) delete Module.kwStorageItems;
  if (!plain(name) || !plain(value)) {
    try { localStorage.removeItem(name); } catch (e) {}
    HEAPU32[out >> 2] = text(JSON.stringify(name));
    HEAPU32[(out >> 2) + 1] = 0;
    return 0;
  }
  HEAPU32[out >> 2] = text(name.substring(UTF8ToString(prefix).length));
  HEAPU32[(out >> 2) + 1] = text(value);
  return 1;
});

// 1 when the `size` bytes at `text` are well-formed UTF-8 (no surrogate, no overlong form).
EM_JS(int, kw_is_utf8, (const char* text, double size), {
  try {
    Module.kwUtf8 = Module.kwUtf8 || new TextDecoder("utf-8", {fatal: true});
    Module.kwUtf8.decode(HEAPU8.subarray(text, text + size));
    return 1;
  } catch (e) {
    return 0;
  }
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

// Text local storage can hold as it is: well-formed UTF-8 without a NUL (a NUL would cut
// it short on the way, and bytes that are not UTF-8 would come back as other text).
bool storable(std::string_view text) {
  bool ascii = true;
  for (char c : text) {
    if (c == '\0') return false;
    ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  }
  return ascii || kw_is_utf8(text.data(), double(text.size()));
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
  int count = kw_storage_items(prefix_.c_str());
  for (int i = 0; i < count; ++i) {
    char* fields[2] = {nullptr, nullptr};
    bool plain = kw_storage_item(prefix_.c_str(), i, fields);
    std::string key = takeString(fields[0]), text = takeString(fields[1]);
    if (!plain) {
      STAGE_WARN("key-value store: local storage item %s holds a NUL or a lone surrogate; it is left out and removed",
                 key.c_str());
      continue;
    }
    std::optional<StoredValue> value = fromStoredText(text);
    if (value && isOversized(*value)) {
      STAGE_WARN("key-value store %s: \"%.*s\" is longer than a value may be; it reads as absent and is removed",
                 path_.c_str(), int(key.size()), key.data());
      pending_.emplace(std::string(key), std::nullopt);
    } else if (value) {
      values_.emplace(std::string(key), std::move(*value));
    } else {
      STAGE_WARN("key-value store: \"%s%s\" holds no value this game wrote; it is left out", prefix_.c_str(),
                 key.c_str());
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
  if (!storable(key)) {
    STAGE_WARN("key-value store %s: a key that is not UTF-8 or holds a NUL is not stored", path_.c_str());
    return;
  }
  if (auto* text = std::get_if<std::string>(&value); text && !storable(*text)) {
    STAGE_WARN("key-value store %s: \"%.*s\" not stored, its text is not UTF-8 or holds a NUL; it reads as absent",
               path_.c_str(), int(key.size()), key.data());
    return changed(key, std::nullopt);
  }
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
