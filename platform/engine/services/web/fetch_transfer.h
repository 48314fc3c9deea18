// fetch_transfer.h: one GET through the browser's fetch, for the web edition's HTTP client
//        and downloader.
// Holds: FetchResult and startFetch / cancelFetch. The page reads the body a piece at a
//        time and counts the decoded bytes (the browser unpacks gzip and deflate itself);
//        one past maxBytes, the time-out or a cancel aborts the request in the browser at
//        once. The body is copied into the game's memory only when the answer is whole and
//        within its bound. The call-backs run in the page's event loop (between frames),
//        never after a cancel.
// Depends on: the standard library only (a small page function in the .cpp).
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace stage::detail {

struct FetchResult {
  bool completed = false;  // the whole answer came, within its bound (any status)
  bool tooLarge = false;   // the body passed maxBytes and was cut off
  long status = 0;         // HTTP status, 0 without an answer
  std::vector<char> body;
  std::string error;       // why, when the transfer failed
};

struct FetchCalls {
  std::function<void(FetchResult&)> done;
  // Decoded bytes so far (total: the stated length, 0 when unknown; for a packed answer
  // whose encoding the page is not shown, the packed length); returning false cancels the
  // transfer (no `done`).
  std::function<bool(double total, double now)> progress;
};

// An id (> 0) to cancel it with. timeoutSeconds 0: no time limit; maxBytes 0: no bound.
unsigned startFetch(const std::string& url, int timeoutSeconds, size_t maxBytes, FetchCalls calls);
// Aborts the request in the browser; neither call-back runs afterwards.
void cancelFetch(unsigned id);

}  // namespace stage::detail
