// kestrawin-loader.js: the site's packages (kestrawin-packages.json, written by make_site.py):
// fetches them one at a time, counting their bytes as they arrive, and writes each file
// into emscripten's file system once the runtime is there. The start package first; the
// others in the order of the day once asked (kestrawinLoader.fetchRest), or all before
// anything starts (a scenario). A failed package waits for retry() and takes no turn from
// the rest. The game asks progress(NAME) (1 there, 0 to 1 coming, -1 failed).
// Depends on: the page's Module (FS), fetch and streams.
(function () {
  "use strict";
  var loader = (window.kestrawinLoader = {
    packages: [],          // {name, url, bytes, files, received, state: "waiting"|"coming"|"there"|"failed", data}
    onProgress: null,      // (received, total of the packages asked for) as bytes arrive
    onFailed: null,        // (package) when a download fails
    onThere: null,         // (package) when its files are in the file system
  });
  var listed = null, known = false, fileSystem = null, queue = [], busy = false;

  function line(text) { console.log("kestrawin: " + text); }

  function byName(name) {
    for (var i = 0; i < loader.packages.length; ++i) if (loader.packages[i].name === name) return loader.packages[i];
    return null;
  }

  loader.progress = function (name) {
    var p = byName(name);
    if (!p) return known ? 1 : 0;  // a package the site does not have: nothing to wait for
    if (p.state === "there") return 1;
    if (p.state === "failed") return -1;
    return Math.min(0.99, p.received / Math.max(1, p.bytes));
  };

  // Resolves once the list is read; a list that cannot be read is a failed start package.
  loader.list = function () {
    if (listed) return listed;
    listed = fetch("kestrawin-packages.json", { cache: "no-cache" })
      .then(function (r) { if (!r.ok) throw new Error("HTTP " + r.status); return r.json(); })
      .then(function (index) {
        loader.packages = index.packages.map(function (p) {
          return { name: p.name, url: p.url, bytes: p.bytes, files: p.files, received: 0, state: "waiting", data: null };
        });
        known = true;
      });
    listed.catch(function (e) {
      line("the package list could not be read: " + e.message);
      listed = null;
      if (loader.onFailed) loader.onFailed({ name: "start" });
    });
    return listed;
  };

  function write(p) {
    if (!fileSystem || !p.data) return;
    var bytes = p.data, view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    var headerSize = view.getUint32(4, true), offset = 8 + headerSize;
    var header = JSON.parse(new TextDecoder().decode(bytes.subarray(8, offset)));
    header.forEach(function (entry) {
      var path = entry[0], size = entry[1];
      fileSystem.mkdirTree(path.substring(0, path.lastIndexOf("/")));
      fileSystem.writeFile(path, bytes.subarray(offset, offset + size));
      offset += size;
    });
    p.data = null;
    p.state = "there";
    if (loader.onThere) loader.onThere(p);
  }

  // The runtime's file system: packages that arrived before it are written now.
  loader.attach = function (FS) {
    fileSystem = FS;
    loader.packages.forEach(function (p) { if (p.data) write(p); });
  };

  function report() {
    if (!loader.onProgress) return;
    var received = 0, total = 0;
    loader.packages.forEach(function (p) {
      if (!p.asked) return;
      total += p.bytes;
      received += p.state === "there" || p.data ? p.bytes : p.received;
    });
    loader.onProgress(received, total);
  }

  function download(p) {
    p.state = "coming";
    p.received = 0;
    return fetch(p.url).then(function (response) {
      if (!response.ok) throw new Error("HTTP " + response.status);
      var reader = response.body.getReader(), parts = [];
      function pump() {
        return reader.read().then(function (chunk) {
          if (chunk.done) return;
          parts.push(chunk.value);
          p.received += chunk.value.length;
          report();
          return pump();
        });
      }
      return pump().then(function () {
        var data = new Uint8Array(p.received), at = 0;
        parts.forEach(function (part) { data.set(part, at); at += part.length; });
        if (data.length !== p.bytes || String.fromCharCode(data[0], data[1], data[2], data[3]) !== "KWPK")
          throw new Error("got " + data.length + " of " + p.bytes + " bytes");
        p.data = data;
        write(p);
        report();
      });
    }).catch(function (e) {
      line("package " + p.name + " could not be loaded: " + e.message);
      p.state = "failed";
      if (loader.onFailed) loader.onFailed(p);
    });
  }

  function next() {
    if (busy) return;
    var p = queue.shift();
    if (!p) return;
    busy = true;
    download(p).then(function () { busy = false; next(); });
  }

  function ask(names) {
    loader.packages.forEach(function (p) {
      if (names(p) && p.state === "waiting" && queue.indexOf(p) < 0) { p.asked = true; queue.push(p); }
    });
    report();
    next();
  }

  // The start package; with all, every package (a scenario reads them all up front).
  // Resolves when they are all there.
  loader.fetchStart = function (all) {
    return loader.list().then(function () {
      ask(function (p) { return all || p.name === "start"; });
      return new Promise(function (resolve) {
        (function check() {
          var waiting = loader.packages.some(function (p) { return (all || p.name === "start") && p.state !== "there"; });
          if (!waiting && fileSystem) resolve(); else setTimeout(check, 50);
        })();
      });
    });
  };

  // Every other package, in the order of the list, behind the first screen; then() once
  // they are all there.
  loader.fetchRest = function (then) {
    ask(function () { return true; });
    (function check() {
      if (loader.packages.every(function (p) { return p.state === "there"; })) { if (then) then(); }
      else setTimeout(check, 500);
    })();
  };

  // The failed packages come again, at the front of the queue; false when not even the
  // list was read (the page starts its loading again).
  loader.retry = function () {
    if (!listed) return false;
    loader.packages.forEach(function (p) {
      if (p.state === "failed") { p.state = "waiting"; p.asked = true; queue.unshift(p); }
    });
    report();
    next();
    return true;
  };
})();
