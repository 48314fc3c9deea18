// fetch_transfer.cpp: GETs through emscripten's fetch (see fetch_transfer.h).
// Depends on: fetch_transfer.h, emscripten/fetch.h.
#include "fetch_transfer.h"

#include <emscripten/fetch.h>

#include <cstdint>
#include <cstring>
#include <map>

namespace stage::detail {
namespace {

struct Running {
  FetchCalls calls;
  emscripten_fetch_t* fetch = nullptr;
};

std::map<unsigned, Running>& running() {
  static std::map<unsigned, Running> all;
  return all;
}
unsigned lastId = 0;

unsigned idOf(emscripten_fetch_t* fetch) { return unsigned(reinterpret_cast<uintptr_t>(fetch->userData)); }

void ended(emscripten_fetch_t* fetch, bool ok) {
  // Not running: cancelled, and its close calls the error hook on the way; the close frees it.
  auto found = running().find(idOf(fetch));
  if (found == running().end()) return;
  FetchCalls calls = std::move(found->second.calls);
  running().erase(found);
  FetchResult result;
  result.status = fetch->status;
  result.completed = ok || fetch->status > 0;
  if (fetch->data && fetch->numBytes > 0) result.body.assign(fetch->data, fetch->data + fetch->numBytes);
  if (!result.completed) result.error = fetch->statusText[0] ? fetch->statusText : "the browser could not fetch it";
  emscripten_fetch_close(fetch);
  if (calls.done) calls.done(result);
}

void succeeded(emscripten_fetch_t* fetch) { ended(fetch, true); }
void failed(emscripten_fetch_t* fetch) { ended(fetch, false); }

void progressed(emscripten_fetch_t* fetch) {
  unsigned id = idOf(fetch);
  auto found = running().find(id);
  if (found == running().end() || !found->second.calls.progress) return;
  double now = double(fetch->dataOffset + fetch->numBytes);
  if (!found->second.calls.progress(double(fetch->totalBytes), now)) cancelFetch(id);
}

}  // namespace

unsigned startFetch(const std::string& url, int timeoutSeconds, FetchCalls calls) {
  unsigned id = ++lastId;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = timeoutSeconds > 0 ? unsigned(timeoutSeconds) * 1000u : 0;
  attr.userData = reinterpret_cast<void*>(uintptr_t(id));
  attr.onsuccess = succeeded;
  attr.onerror = failed;
  attr.onprogress = progressed;
  running()[id].calls = std::move(calls);
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
  auto found = running().find(id);
  if (found != running().end()) found->second.fetch = fetch;
  return id;
}

void cancelFetch(unsigned id) {
  auto found = running().find(id);
  if (found == running().end()) return;
  emscripten_fetch_t* fetch = found->second.fetch;
  running().erase(found);
  if (fetch) emscripten_fetch_close(fetch);
}

}  // namespace stage::detail
