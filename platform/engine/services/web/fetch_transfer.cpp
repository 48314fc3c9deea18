// fetch_transfer.cpp: GETs through the browser's fetch with an AbortController and a
//        counting reader of the body (see fetch_transfer.h).
// Depends on: fetch_transfer.h, emscripten (EM_JS; the page's fetch, timers, memory).
#include "fetch_transfer.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>

extern "C" {
EMSCRIPTEN_KEEPALIVE void kw_fetch_ended(unsigned id, int status, int completed, int tooLarge, char* body,
                                         double size, char* error);
EMSCRIPTEN_KEEPALIVE int kw_fetch_progressed(unsigned id, double total, double now);
}

// Starts the GET `id`. Every end goes to _kw_fetch_ended once (body and error malloc'd,
// the game frees them); a cancel (kw_fetch_cancel) forgets the entry first, so nothing of
// that request reaches the game again. Pieces past maxBytes are never kept.
EM_JS(void, kw_fetch_start, (unsigned id, const char* address, double maxBytes, int timeoutMs), {
  var all = Module.kwFetches || (Module.kwFetches = {});
  var controller = new AbortController();
  var entry = {controller: controller, timer: 0};
  all[id] = entry;
  function text(s) {
    // The extra byte is for the terminating NUL; the length is counted in UTF-8 bytes, not in
    // characters.
    var size = lengthBytesUTF8(s) + 1, buffer = _malloc(size);
    stringToUTF8(s, buffer, size);
    return buffer;
  }
  function finish(status, completed, tooLarge, chunks, count, error) {
    // The timer, the reader and the catch below can each try to end the same request; the first
    // one wins and the rest stop here.
    if (all[id] !== entry) return;
    delete all[id];
    clearTimeout(entry.timer);
    // Aborting makes a read still in flight reject, which leads back into finish through the
    // catch; the entry is already deleted, so that second call does nothing.
    controller.abort();
    var body = 0;
    if (completed && count > 0) {
      body = _malloc(count);
      // Pieces are laid end to end: lengths 3 and 5 go to body and body + 3, filling a count of 8.
      for (var i = 0, at = body; i < chunks.length; at += chunks[i].length, ++i) HEAPU8.set(chunks[i], at);
    }
    _kw_fetch_ended(id, status, completed ? 1 : 0, tooLarge ? 1 : 0, body, count, error ? text(error) : 0);
  }
  if (timeoutMs > 0)
    entry.timer = setTimeout(function () { finish(0, false, false, null, 0, "timed out after " + timeoutMs / 1000 + " s"); },
                             timeoutMs);
  fetch(UTF8ToString(address), {signal: controller.signal, credentials: "omit"}).then(function (response) {
    if (all[id] !== entry) return;
    var status = response.status, chunks = [], count = 0;
    // With a content-encoding the stated length is that of the packed bytes, while count grows by
    // decoded ones, so the total is given as unknown (0). A missing or unreadable length also
    // becomes 0.
    var stated = response.headers.get("content-encoding") ? 0 : Number(response.headers.get("content-length")) || 0;
    if (!response.body) return finish(status, true, false, chunks, 0, null);
    var reader = response.body.getReader();
    function pump() {
      return reader.read().then(function (piece) {
        if (all[id] !== entry) return;
        if (piece.done) return finish(status, true, false, chunks, count, null);
        count += piece.value.length;
        // Checked before the piece is kept: with maxBytes 10, pieces of 6 and 4 pass, while 6 and
        // 6 make 12 and end the transfer without a body.
        if (maxBytes > 0 && count > maxBytes) return finish(status, false, true, null, 0, "larger than " + maxBytes + " bytes");
        chunks.push(piece.value);
        // The entry is looked up again because the game may cancel this request during the call.
        if (!_kw_fetch_progressed(id, stated, count) || all[id] !== entry) return;
        return pump();
      });
    }
    return pump();
  }).catch(function (e) {
    // A connection lost midway also lands here, so its status is reported as 0 even if an answer
    // had begun.
    finish(0, false, false, null, 0, String((e && e.message) || e || "the browser could not fetch it"));
  });
});

EM_JS(void, kw_fetch_cancel, (unsigned id), {
  var all = Module.kwFetches || {}, entry = all[id];
  if (!entry) return;
  delete all[id];
  clearTimeout(entry.timer);
  entry.controller.abort();
});

namespace stage::detail {
namespace {

std::map<unsigned, FetchCalls>& running() {
  static std::map<unsigned, FetchCalls> all;
  return all;
}
unsigned lastId = 0;

}  // namespace

unsigned startFetch(const std::string& url, int timeoutSeconds, size_t maxBytes, FetchCalls calls) {
  unsigned id = ++lastId;
  // Stored before the page starts; the ends arrive in later turns of the event loop, so the caller
  // has its id before done runs.
  running()[id] = std::move(calls);
  kw_fetch_start(id, url.c_str(), double(maxBytes), timeoutSeconds > 0 ? timeoutSeconds * 1000 : 0);
  return id;
}

void cancelFetch(unsigned id) {
  // Only an id still running reaches the page; a second cancel, or one after the end, does
  // nothing.
  if (running().erase(id)) kw_fetch_cancel(id);
}

}  // namespace stage::detail

using stage::detail::running;

void kw_fetch_ended(unsigned id, int status, int completed, int tooLarge, char* body, double size, char* error) {
  stage::detail::FetchResult result;
  result.status = status;
  result.completed = completed != 0;
  result.tooLarge = tooLarge != 0;
  if (body) result.body.assign(body, body + size_t(size));
  if (error) result.error = error;
  // Freed before the lookup, so the early return below leaks neither buffer.
  std::free(body);
  std::free(error);
  auto found = running().find(id);
  if (found == running().end()) return;
  // Moved out and erased first, so done may start another fetch, and cancelling its own id there
  // has no effect.
  stage::detail::FetchCalls calls = std::move(found->second);
  running().erase(found);
  if (calls.done) calls.done(result);
}

int kw_fetch_progressed(unsigned id, double total, double now) {
  auto found = running().find(id);
  if (found == running().end()) return 0;
  // Without a progress call-back the transfer simply goes on.
  if (!found->second.progress || found->second.progress(total, now)) return 1;
  stage::detail::cancelFetch(id);
  return 0;
}
