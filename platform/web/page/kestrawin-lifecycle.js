// kestrawin-lifecycle.js: a phone's life-cycle for the game in the page (after
// kestrawin-page.js). Upright, the game is held as when the page is hidden (no frames, no
// sound, no clock) and goes on when the phone is turned back. A lost GL context holds the
// game and shows the "one moment" picture; when the browser gives the context back the
// engine makes its GL objects again and the game goes on where it was; if it does not
// come back within 10 s the settings are written and the page starts afresh. The screen
// is kept awake (Screen Wake Lock) while the game is shown and playing, taken again when
// the page is shown, let go when it is hidden or held.
// Tells the engine through Module._kestrawin_hold(what, on) (1 upright, 2 context lost) and
// Module._kestrawin_context_restored(). For tests: window.kestrawinLifecycle().
(function () {
  "use strict";
  var page = window.kestrawinPage;
  var canvas = document.getElementById("canvas");
  var moment = document.getElementById("moment");
  var kRestoreWaitMs = 10000;
  var state = { upright: false, contextLost: false, wakeLock: null, wakeLocks: 0, restoreTimer: 0 };

  function game() {
    return page.started && window.Module && Module._kestrawin_hold ? Module : null;
  }

  function line(text) {
    page.logLines.push(text);
    console.log(text);
  }

  function flushSettings() {
    var m = game();
    if (m && m._kestrawin_flush) m._kestrawin_flush();
  }

  // The Screen Wake Lock, wanted while the game is shown and goes on.
  function playing() {
    return page.started && document.visibilityState === "visible" && !state.upright && !state.contextLost;
  }
  function keepAwake() {
    var want = playing();
    if (want && !state.wakeLock && navigator.wakeLock) {
      state.wakeLock = "asking";
      navigator.wakeLock.request("screen").then(function (sentinel) {
        state.wakeLocks += 1;
        state.wakeLock = sentinel;
        sentinel.addEventListener("release", function () {
          if (state.wakeLock === sentinel) state.wakeLock = null;
        });
        if (!playing()) keepAwake();
      }, function (err) {
        state.wakeLock = null;
        line("kestrawin: the screen may dim: no wake lock (" + (err && err.name) + ")");
      });
    } else if (!want && state.wakeLock && state.wakeLock !== "asking") {
      var sentinel = state.wakeLock;
      state.wakeLock = null;
      sentinel.release().catch(function () {});
    }
  }

  function followOrientation() {
    var upright = page.started && window.innerHeight > window.innerWidth;
    if (upright !== state.upright) {
      state.upright = upright;
      var m = game();
      if (m) m._kestrawin_hold(1, upright ? 1 : 0);
    }
    keepAwake();
  }

  canvas.addEventListener("webglcontextlost", function (e) {
    e.preventDefault(); // the browser may give the context back
    line("kestrawin: the GL context was lost");
    flushSettings();
    if (!game()) return;
    state.contextLost = true;
    Module._kestrawin_hold(2, 1);
    moment.hidden = false;
    keepAwake();
    clearTimeout(state.restoreTimer);
    state.restoreTimer = setTimeout(function () {
      line("kestrawin: the GL context did not come back within 10 s: starting afresh");
      flushSettings();
      window.location.reload();
    }, kRestoreWaitMs);
  });
  canvas.addEventListener("webglcontextrestored", function () {
    line("kestrawin: the GL context is back");
    clearTimeout(state.restoreTimer);
    if (!state.contextLost) return;
    state.contextLost = false;
    Module._kestrawin_context_restored();
    Module._kestrawin_hold(2, 0);
    moment.hidden = true;
    keepAwake();
  });

  window.addEventListener("resize", followOrientation);
  window.addEventListener("orientationchange", followOrientation);
  document.addEventListener("visibilitychange", keepAwake);
  page.lifecycle = { started: followOrientation };

  window.kestrawinLifecycle = function () {
    return { upright: state.upright, contextLost: state.contextLost,
             wakeLock: !!state.wakeLock && state.wakeLock !== "asking", wakeLocks: state.wakeLocks };
  };
})();
