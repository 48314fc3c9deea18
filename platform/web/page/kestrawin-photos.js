// kestrawin-photos.js: the photos the game takes, kept in the browser for a parent.
// Each photo the game writes is stored in IndexedDB ("kestrawin", store "photos", one
// record {name, order, bytes} per photo, named by its local date and time as on the
// desktop, "2027-01-03_09-41-07.png"), the newest 50; the oldest go first, by the order
// they were taken in, never the one just taken. While the page lives, a copy of each sits
// in the game's file system under /photos/, where the parents' album loads them from.
// Storage that is full or refused costs one log line; the photo then stays for this visit.
// window.kestrawinPhotos: keep(path), names() (oldest first), remove(name), save(name)
// (a download), share(name) (the system's share sheet), canShare().
// Depends on: window.Module (kestrawin-page.js; its FS once the runtime is up), IndexedDB.
(function () {
  "use strict";
  var KEPT = 50, DIR = "/photos/", DB = "kestrawin", STORE = "photos";
  var index = []; // {name, order}, oldest first
  var lastOrder = 0;
  var Module = window.Module;

  function line(text) {
    var page = window.kestrawinPage;
    if (page && page.logLines) page.logLines.push(text);
    console.log(text);
  }

  function why(error) {
    return (error && (error.name || error.message)) || String(error);
  }

  // The runtime's file system, once it is up.
  var runtime = new Promise(function (resolve) {
    var before = Module.onRuntimeInitialized;
    Module.onRuntimeInitialized = function () {
      try { Module.FS.mkdir(DIR); } catch (e) {}
      resolve(Module.FS);
      if (before) before.apply(this, arguments);
    };
  });

  function request(r) {
    return new Promise(function (resolve, reject) {
      r.onsuccess = function () { resolve(r.result); };
      r.onerror = function () { reject(r.error); };
    });
  }

  function done(transaction) {
    return new Promise(function (resolve, reject) {
      transaction.oncomplete = function () { resolve(); };
      transaction.onerror = transaction.onabort = function () { reject(transaction.error); };
    });
  }

  var opened = new Promise(function (resolve, reject) {
    if (!window.indexedDB) throw new Error("no IndexedDB");
    var r = indexedDB.open(DB, 1);
    r.onupgradeneeded = function () { r.result.createObjectStore(STORE, { keyPath: "name" }); };
    r.onsuccess = function () { resolve(r.result); };
    r.onerror = function () { reject(r.error); };
    r.onblocked = function () { reject(new Error("blocked")); };
  });

  // The kept photos, into the index and the file system; beyond the bound, the oldest go.
  var loaded = opened.then(function (db) {
    return request(db.transaction(STORE).objectStore(STORE).getAll());
  }).then(function (records) {
    records.sort(function (a, b) { return a.order - b.order || (a.name < b.name ? -1 : 1); });
    return runtime.then(function (FS) {
      records.forEach(function (r) {
        FS.writeFile(DIR + r.name, new Uint8Array(r.bytes));
        index.push({ name: r.name, order: r.order });
        lastOrder = Math.max(lastOrder, r.order);
      });
      return trim();
    });
  }).catch(function (error) {
    line("kestrawin: photos are kept for this visit only: the browser's storage is refused (" + why(error) + ")");
    opened = null;
  });

  function stamp(date) {
    var two = function (n) { return (n < 10 ? "0" : "") + n; };
    return date.getFullYear() + "-" + two(date.getMonth() + 1) + "-" + two(date.getDate()) + "_" +
      two(date.getHours()) + "-" + two(date.getMinutes()) + "-" + two(date.getSeconds());
  }

  function freshName() {
    var base = stamp(new Date()), name = base + ".png";
    for (var n = 2; index.some(function (p) { return p.name === name; }); ++n) name = base + "_" + n + ".png";
    return name;
  }

  function forget(name) {
    index = index.filter(function (p) { return p.name !== name; });
    try { Module.FS.unlink(DIR + name); } catch (e) {}
  }

  // Runs `change` on the store in one transaction; resolves to whether it was written. A
  // failure (full, refused) is one log line; without the store there is nothing to write.
  function store(what, change) {
    if (!opened) return Promise.resolve(false);
    return opened.then(function (db) {
      var t = db.transaction(STORE, "readwrite");
      change(t.objectStore(STORE));
      return done(t);
    }).then(function () {
      return true;
    }, function (error) {
      line("kestrawin: " + what + " (" + why(error) + "); the game plays on");
      return false;
    });
  }

  function trim() {
    var gone = [];
    while (index.length > KEPT) gone.push(index[0].name), forget(index[0].name);
    if (!gone.length) return Promise.resolve();
    return store("old photos not removed from the browser's storage", function (s) {
      gone.forEach(function (name) { s.delete(name); });
    });
  }

  function bytesOf(name) {
    try {
      return Module.FS.readFile(DIR + name);
    } catch (e) {
      line("kestrawin: no photo " + name);
      return null;
    }
  }

  function fileOf(name) {
    var bytes = bytesOf(name);
    return bytes && new File([bytes], "kestrawin-" + name, { type: "image/png" });
  }

  window.kestrawinPhotos = {
    // A copy of the PNG the game has just written at `path`, kept as the newest photo.
    keep: function (path) {
      var bytes;
      try {
        bytes = Module.FS.readFile(path);
      } catch (e) {
        line("kestrawin: no photo at " + path);
        return;
      }
      loaded.then(function () {
        var name = freshName(), order = Math.max(Date.now(), lastOrder + 1);
        lastOrder = order;
        Module.FS.writeFile(DIR + name, bytes);
        index.push({ name: name, order: order });
        var gone = index.length > KEPT ? index[0].name : null;
        if (gone) forget(gone);
        return store("photo " + name + " not kept in the browser's storage", function (s) {
          s.put({ name: name, order: order, bytes: bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) });
          if (gone) s.delete(gone);
        }).then(function (written) {
          line("kestrawin: photo kept " + (written ? "in the browser: " : "for this visit: ") + name);
        });
      });
    },
    names: function () {
      return index.map(function (p) { return p.name; });
    },
    remove: function (name) {
      forget(name);
      store("photo " + name + " not removed from the browser's storage", function (s) { s.delete(name); });
    },
    // A download of the photo, from a link never put on the page.
    save: function (name) {
      var file = fileOf(name);
      if (!file) return;
      var link = document.createElement("a");
      link.href = URL.createObjectURL(file);
      link.download = file.name;
      link.click();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    },
    share: function (name) {
      var file = fileOf(name);
      if (!file || !navigator.share) return;
      navigator.share({ files: [file], title: "Kestrawin" }).catch(function (error) {
        if (error && error.name !== "AbortError") line("kestrawin: photo not shared (" + why(error) + ")");
      });
    },
    canShare: function () {
      try {
        var probe = new File([new Uint8Array(8)], "probe.png", { type: "image/png" });
        return !!(navigator.share && navigator.canShare && navigator.canShare({ files: [probe] }));
      } catch (e) {
        return false;
      }
    },
  };
})();
