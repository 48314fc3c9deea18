// web_page.cpp: what the web host asks of and tells the page (see web_host.h); the page's
//        own half is page/kestrawin-page.js, the photos' page/kestrawin-photos.js.
// Depends on: web_host.h, emscripten.
#include <emscripten.h>

#include <cstdlib>

#include "web_host.h"

// The site's settings come from kestrawin-config.json (read by the page before the game
// starts); the test build also takes them from the address and from window.kestrawinNAME,
// which win over the file.
EM_JS(char*, kw_page_setting, (const char* name, int fromAddress), {
  var key = UTF8ToString(name), value = "";
  try {
    var config = (window.kestrawinPage || {}).config || {};
    var query = new URLSearchParams(window.location.search);
    var global = window["kestrawin" + key.charAt(0).toUpperCase() + key.slice(1)];
    if (fromAddress && query.has(key)) value = query.get(key);
    else if (fromAddress && typeof global === "string") value = global;
    else if (typeof config[key] === "string") value = config[key];
  } catch (e) {}
  var size = lengthBytesUTF8(value) + 1, buffer = _malloc(size);
  stringToUTF8(value, buffer, size);
  return buffer;
});

// The page's loader (kestrawin-loader.js) says how far a package has come; without it
// (nothing loads in parts) every package is there.
EM_JS(double, kw_package_progress, (const char* name), {
  var loader = window.kestrawinLoader;
  return loader ? loader.progress(UTF8ToString(name)) : 1;
});

EM_JS(void, kw_report_result, (int code), {
  var page = window.kestrawinPage || {};
  window.kestrawinResult = {passed: code === 0, exitCode: code, log: (page.logLines || []).join("\n")};
  if (page.finished) page.finished(code);
});

EM_JS(void, kw_canvas_box, (double* out, int* pixels), {
  var canvas = document.getElementById("canvas");
  var r = canvas.getBoundingClientRect();
  HEAPF64[out >> 3] = r.left;
  HEAPF64[(out >> 3) + 1] = r.top;
  HEAPF64[(out >> 3) + 2] = r.width || 1;
  HEAPF64[(out >> 3) + 3] = r.height || 1;
  HEAP32[pixels >> 2] = canvas.width || 1;
  HEAP32[(pixels >> 2) + 1] = canvas.height || 1;
});

EM_JS(void, kw_leave, (), { window.location.replace("goodbye.html"); });

// A web address opens in a new tab, cut off from this page (no opener, no referrer).
EM_JS(void, kw_open_web_page, (const char* url), {
  try { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); } catch (e) {}
});

// The photos are window.kestrawinPhotos's (kestrawin-photos.js); without it, none are kept.
EM_JS(void, kw_keep_photo, (const char* path), {
  var photos = window.kestrawinPhotos;
  if (photos) photos.keep(UTF8ToString(path));
});

EM_JS(char*, kw_album_names, (), {
  var photos = window.kestrawinPhotos, text = photos ? photos.names().join("\n") : "";
  var size = lengthBytesUTF8(text) + 1, buffer = _malloc(size);
  stringToUTF8(text, buffer, size);
  return buffer;
});

EM_JS(void, kw_album_act, (const char* action, const char* name), {
  var photos = window.kestrawinPhotos;
  if (photos) photos[UTF8ToString(action)](UTF8ToString(name));
});

EM_JS(int, kw_album_can_share, (), {
  var photos = window.kestrawinPhotos;
  return photos && photos.canShare() ? 1 : 0;
});

EM_JS(void, kw_log_time, (const char* what), {
  console.log("kestrawin: " + UTF8ToString(what) + " at " + Math.round(performance.now()) + " ms");
});

namespace kestrawin::web {

#ifdef KESTRAWIN_WEB_TEST
constexpr int kSettingsFromAddress = 1;
#else
constexpr int kSettingsFromAddress = 0;
#endif

std::string pageSetting(const char* name) {
  char* text = kw_page_setting(name, kSettingsFromAddress);
  std::string value(text ? text : "");
  std::free(text);
  return value;
}

void reportResult(int exitCode) { kw_report_result(exitCode); }

CanvasBox canvasBox() {
  double box[4] = {0, 0, 1, 1};
  int pixels[2] = {1, 1};
  kw_canvas_box(box, pixels);
  return {box[0], box[1], box[2], box[3], pixels[0], pixels[1]};
}

void leaveForGoodbye() { kw_leave(); }

void openWebPage(const std::string& url) { kw_open_web_page(url.c_str()); }

void keepPhoto(const std::string& path) { kw_keep_photo(path.c_str()); }

std::vector<std::string> albumNames() {
  char* text = kw_album_names();
  std::string all(text ? text : "");
  std::free(text);
  std::vector<std::string> names;
  for (size_t start = 0; start < all.size();) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    if (end > start) names.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

void albumAct(const char* action, const std::string& name) { kw_album_act(action, name.c_str()); }

bool albumCanShare() { return kw_album_can_share() != 0; }

void logPageTime(const char* what) { kw_log_time(what); }

float packageProgress(const std::string& name) { return float(kw_package_progress(name.c_str())); }

}  // namespace kestrawin::web
