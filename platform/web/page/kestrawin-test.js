// kestrawin-test.js: the test site's hooks, loaded before the page's own script (the public
// site has no such file). ?script=scenarios/NAME.scn (or window.kestrawinScript) runs that
// scenario with every package loaded up front; the web host itself reads ?promotion=.
// For tests: window.kestrawinState() (screen, frames, game time), window.kestrawinReadFile(path), and
// window.kestrawinResult once a scenario has ended.
(function () {
  "use strict";
  var query = new URLSearchParams(window.location.search);
  var page = (window.kestrawinPage = window.kestrawinPage || {});
  page.script = query.get("script") || (typeof window.kestrawinScript === "string" ? window.kestrawinScript : "");

  window.kestrawinState = function () {
    var Module = window.Module;
    if (!page.started || !Module || !Module._kestrawin_screen) return { screen: "", frames: 0, time: 0 };
    return { screen: Module.UTF8ToString(Module._kestrawin_screen()), frames: Module._kestrawin_frames(),
             time: Module._kestrawin_game_time() };
  };
  window.kestrawinReadFile = function (path) {
    try {
      return window.Module.FS.readFile(path);
    } catch (e) {
      return null;
    }
  };
})();
