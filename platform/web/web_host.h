// web_host.h: the pieces of the web host (platform/web).
// Holds: the page side (web_page.cpp): the site's settings (the promotion server, the
//        maker's page; the scenario to run in the test build), the packages' progress, the
//        scenario's result, the canvas's place, the goodbye page, web pages opened in a new
//        tab, the photos kept in the browser (the page's kestrawin-photos.js) and the page's
//        timing lines; the input
//        (web_input.cpp): touch, mouse, keys, the browser's back and the page's
//        visibility passed to the game; the play loop (web_loop.cpp).
// Depends on: game_host.h (GameHost), stage/application.h.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game_host.h"
#include "stage/application.h"

namespace kestrawin::web {

// --- the page (web_page.cpp)
// The site's setting NAME from kestrawin-config.json ("" when absent); in the test build
// the page's query parameter NAME, else the global window.kestrawinNAME, come first.
std::string pageSetting(const char* name);
// How far the page has loaded package NAME: 1 there, 0 to 1 coming, below 0 failed.
float packageProgress(const std::string& name);
// window.kestrawinResult = {passed, exitCode, log: everything printed so far}.
void reportResult(int exitCode);
// The canvas's box on the page in CSS pixels, and its frame buffer in pixels.
struct CanvasBox {
  double left = 0, top = 0, cssWidth = 1, cssHeight = 1;
  int width = 1, height = 1;
};
CanvasBox canvasBox();
// The exit dialog's yes: a page cannot close itself, so it leaves for goodbye.html.
void leaveForGoodbye();
// Opens a web address in a new tab, cut off from this page (the host's router has made
// sure it is one: GameHost, webAddressFor).
void openWebPage(const std::string& url);
// The photos kept in the browser (window.kestrawinPhotos): keepPhoto stores a copy of the
// PNG at `path` (in the page's file system); the album's names, oldest first, each at
// kPhotosDir + name in the page's file system; albumAct runs "remove", "save" or "share"
// on one; albumCanShare: whether the browser shares files.
inline constexpr const char* kPhotosDir = "/photos/";
void keepPhoto(const std::string& path);
std::vector<std::string> albumNames();
void albumAct(const char* action, const std::string& name);
bool albumCanShare();
// console.log("kestrawin: WHAT at X ms"), X counted from the page's start.
void logPageTime(const char* what);

// --- input (web_input.cpp)
// Starts passing the page's events to `host`: the first finger (or the left mouse button)
// is the game's touch; Escape and the browser's back are the back key; the page hidden and
// shown again are the game's background and foreground (onShown tells the loop, so the
// hidden time is not played through).
void listenForInput(GameHost& host, std::function<void(bool hidden)> onVisibility);
// The browser's back gesture (the page's popstate) as the back key.
void pressBack();

// --- the play loop (web_loop.cpp)
// Starts the game on the page's canvas and returns; the browser's animation frames drive it.
// `makerPage`: the maker's web page, where store addresses lead ("" when none is known).
int startWebGame(std::function<stage::Application*()> makeApplication, const std::string& makerPage);

}  // namespace kestrawin::web
