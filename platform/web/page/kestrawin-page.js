// kestrawin-page.js: the page's half of the web host. Reads the site's settings
// (kestrawin-config.json), loads the start package with its bar (kestrawin-loader.js) and
// sets up emscripten's Module: the game starts once the play button is pressed (or at once
// for the test site's scenario, with every package), then the other packages come behind
// it and the service worker caches the site. Keeps the canvas on the largest 3:2 box of the
// window at the device's pixel ratio, shows the turn-your-phone picture in portrait, turns
// the browser's back into the game's back key and writes the settings through when the page
// is left. The photos are kestrawin-photos.js's, the phone's life-cycle
// kestrawin-lifecycle.js's; nothing of the page lies over the canvas while the game plays.
// Depends on: kestrawin-loader.js; the test site's kestrawin-test.js (page.script) first.
(function () {
  "use strict";
  var page = (window.kestrawinPage = window.kestrawinPage || {});
  page.logLines = [];
  page.started = false;
  var script = page.script || "";
  var canvas = document.getElementById("canvas");
  var loader = window.kestrawinLoader;
  var runtimeReady = false, startReady = false;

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
    Module.callMain(hostOptions());
    if (page.lifecycle) page.lifecycle.started();
    unlockAudio();
    if (!script) loader.fetchRest(cacheForOffline);
  }

  // The site's settings the host takes as options (others it reads as page settings).
  function hostOptions() {
    var config = page.config || {};
    return typeof config.makerPage === "string" && config.makerPage ? ["--maker-page", config.makerPage] : [];
  }

  // The service worker keeps every file of this build for playing offline (https or
  // localhost only); page.cached is true once it has them all. It starts once every package
  // is here, so its copies come from the browser's cache rather than the network again.
  function cacheForOffline() {
    if (!("serviceWorker" in navigator)) return;
    navigator.serviceWorker.addEventListener("message", function (e) {
      if (e.data && e.data.kestrawinCached) {
        page.cached = true;
        line("kestrawin: the site is cached for offline play (build " + e.data.kestrawinCached + ")");
      }
    });
    navigator.serviceWorker.startMessages();
    navigator.serviceWorker.register("kestrawin-sw.js").then(function (registration) {
      var worker = registration.active || registration.waiting || registration.installing;
      if (worker) worker.postMessage({ kestrawinAskCached: true });
      navigator.serviceWorker.ready.then(function (ready) {
        if (ready.active) ready.active.postMessage({ kestrawinAskCached: true });
      });
    }, function (e) { line("kestrawin: no offline cache: " + e.message); });
  }

  // Settings of the deployed site; a missing or broken file leaves the defaults.
  function readConfig() {
    return fetch("kestrawin-config.json", { cache: "no-cache" })
      .then(function (r) { if (!r.ok) throw new Error("HTTP " + r.status); return r.json(); })
      .then(function (config) {
        if (!config || typeof config !== "object" || Array.isArray(config)) throw new Error("not an object");
        page.config = config;
      }, function (e) {
        line("kestrawin: kestrawin-config.json not read (" + e.message + "): default settings");
        page.config = {};
      });
  }

  function showBar(received, total) {
    document.getElementById("loading-bar").style.width = (total ? (100 * received) / total : 0).toFixed(1) + "%";
  }

  function failed() {
    document.getElementById("retry").hidden = false;
  }

  function ready() {
    if (!runtimeReady || !startReady) return;
    if (script) {
      start();
      return;
    }
    document.getElementById("loading").hidden = true;
    document.getElementById("play").hidden = false;
  }

  function loadStart() {
    Promise.all([readConfig(), loader.fetchStart(!!script)]).then(function () {
      startReady = true;
      ready();
    }, function () {});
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

  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  document.getElementById("retry").addEventListener("click", function () {
    document.getElementById("retry").hidden = true;
    if (!loader.retry()) loadStart();
  });
  loader.onProgress = function (received, total) { if (!page.started) showBar(received, total); };
  loader.onFailed = failed;

  document.getElementById("play").addEventListener("click", function () {
    enterFullScreen();
    start();
  });


  var Module = (window.Module = {
    noInitialRun: true,
    canvas: canvas,
    print: line,
    printErr: line,
    onRuntimeInitialized: function () {
      // A package written after the game has looked in its folders: they are read again.
      loader.onThere = function () { if (Module._kestrawin_files_added) Module._kestrawin_files_added(); };
      loader.attach(Module.FS);
      runtimeReady = true;
      ready();
    },
    onAbort: function (what) {
      line("kestrawin: aborted: " + what);
      if (script && !window.kestrawinResult)
        window.kestrawinResult = { passed: false, exitCode: 3, log: page.logLines.join("\n") };
    },
  });
  page.module = Module;
  layout();
  loadStart();
})();
