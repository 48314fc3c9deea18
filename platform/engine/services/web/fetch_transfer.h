// fetch_transfer.h: one GET through the browser (emscripten's fetch), for the web edition's
//        HTTP client and downloader.
// Holds: FetchResult and startFetch / cancelFetch — the body is kept in memory; the
//        call-backs run in the page's event loop (between frames), never after a cancel.
// Depends on: the standard library only (emscripten's fetch in the .cpp).
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace stage::detail {

struct FetchResult {
  bool completed = false;  // an answer came (any status)
  long status = 0;         // HTTP status, 0 without an answer
  std::vector<char> body;
  std::string error;       // why, when the transfer failed
};

struct FetchCalls {
  std::function<void(FetchResult&)> done;
  // Bytes so far (total 0 when unknown); returning false cancels the transfer (no `done`).
  std::function<bool(double total, double now)> progress;
};

// An id (> 0) to cancel it with. timeoutSeconds 0: no time limit.
unsigned startFetch(const std::string& url, int timeoutSeconds, FetchCalls calls);
void cancelFetch(unsigned id);

}  // namespace stage::detail
