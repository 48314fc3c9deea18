// kestrawin-page.js: the page's half of the web host. Sets up emscripten's Module (the
// game starts only once the play button is pressed, or at once for ?script=...), keeps the
// canvas on the largest 3:2 box of the window at the device's pixel ratio, shows the
// turn-your-phone picture in portrait, turns the browser's back into the game's back key,
// writes the settings through when the page is left. The photos are kestrawin-photos.js's,
// the phone's life-cycle kestrawin-lifecycle.js's; nothing of the page lies over the canvas
// while the game plays.
// For tests: window.kestrawinState() (screen, frames, game time), window.kestrawinReadFile(path), and
// window.kestrawinResult once a scenario has ended.
(function () {
  "use strict";
  var query = new URLSearchParams(window.location.search);
  // As the host reads it: the query parameter, else a global the page's host has set.
  var script = query.get("script") || (typeof window.kestrawinScript === "string" ? window.kestrawinScript : "");
  var canvas = document.getElementById("canvas");
  var page = (window.kestrawinPage = { logLines: [], started: false });

  function line(text) {
    page.logLines.push(text);
    console.log(text);
  }

  // The largest box of the design's 3:2 shape inside the window, centred, its frame buffer
  // at the device's pixel ratio.
  function layout() {
    if (script) return; // a scenario keeps the frame size it asks for
    var w = window.innerWidth, h = window.innerHeight;
    var cssW = Math.min(w, (h * 3) / 2), cssH = (cssW * 2) / 3;
    var ratio = window.devicePixelRatio || 1;
    canvas.style.width = cssW + "px";
    canvas.style.height = cssH + "px";
    canvas.style.left = Math.floor((w - cssW) / 2) + "px";
    canvas.style.top = Math.floor((h - cssH) / 2) + "px";
    canvas.width = Math.max(1, Math.round(cssW * ratio));
    canvas.height = Math.max(1, Math.round(cssH * ratio));
    document.getElementById("turn").hidden = !(page.started && h > w);
  }

  function unlockAudio() {
    if (Module.kwAudio) Module.kwAudio.unlock();
  }

  function enterFullScreen() {
    var root = document.documentElement;
    var ask = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!ask) return;
    try {
      var asked = ask.call(root, { navigationUI: "hide" });
      if (asked && asked.then) asked.then(lockLandscape, function () {});
    } catch (e) {}
  }

  function lockLandscape() {
    try {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock("landscape").catch(function () {});
    } catch (e) {}
  }

  function start() {
    if (page.started) return;
    page.started = true;
    document.getElementById("play").hidden = true;
    document.getElementById("loading").hidden = true;
    layout();
    if (!script) {
      // The back gesture comes back to this page's own entry and is the game's back key.
      history.pushState({ kestrawin: true }, "");
      window.addEventListener("popstate", function () {
        history.pushState({ kestrawin: true }, "");
        Module._kestrawin_back();
      });
    }
    Module.callMain([]);
    if (page.lifecycle) page.lifecycle.started();
    unlockAudio();
  }

  window.addEventListener("resize", layout);
  window.addEventListener("orientationchange", layout);
  window.addEventListener("pagehide", function () {
    if (page.started && Module._kestrawin_flush) Module._kestrawin_flush();
  });
  // Browsers let sound start only from a touch: every touch may be the one.
  ["touchstart", "touchend", "mousedown", "keydown"].forEach(function (type) {
    document.addEventListener(type, unlockAudio, { capture: true, passive: true });
  });
  document.addEventListener("gesturestart", function (e) { e.preventDefault(); });
  // A lost GL context, the phone upright and the wake lock: kestrawin-lifecycle.js.

  document.getElementById("play").addEventListener("click", function () {
    enterFullScreen();
    start();
  });

  window.kestrawinState = function () {
    if (!page.started || !Module._kestrawin_screen) return { screen: "", frames: 0, time: 0 };
    return { screen: Module.UTF8ToString(Module._kestrawin_screen()), frames: Module._kestrawin_frames(),
             time: Module._kestrawin_game_time() };
  };
  window.kestrawinReadFile = function (path) {
    try {
      return Module.FS.readFile(path);
    } catch (e) {
      return null;
    }
  };

  var Module = (window.Module = {
    noInitialRun: true,
    canvas: canvas,
    print: line,
    printErr: line,
    onRuntimeInitialized: function () {
      if (script) {
        start();
        return;
      }
      document.getElementById("loading").hidden = true;
      document.getElementById("play").hidden = false;
    },
    onAbort: function (what) {
      line("kestrawin: aborted: " + what);
      if (script && !window.kestrawinResult)
        window.kestrawinResult = { passed: false, exitCode: 3, log: page.logLines.join("\n") };
    },
  });
  layout();
})();
