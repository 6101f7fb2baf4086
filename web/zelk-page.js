// The page around the game's module: its canvas, the settings in the address, the player's store in
// IndexedDB, sound after the first tap, and what the page's tests may read (window.zelk).
"use strict";

(function () {
  const canvas = document.getElementById("canvas");
  const status = document.getElementById("status");
  const params = new URLSearchParams(location.search);
  // A picture of a moment (frames=N) is taken with the store left alone, as `zelk --screenshot` does.
  const picture = params.has("frames");
  const args = [];
  for (const name of ["level", "seed", "frames"])
    if (params.has(name)) args.push(name + "=" + params.get(name));

  const DB = "zelk", SHELF = "store", RECORD = "progress";
  let db = null;
  let storedText = "";
  let pendingWrites = 0;
  let firstFrameMs = -1;

  function openStore() {
    return new Promise((resolve) => {
      if (!window.indexedDB) return resolve(null);
      const request = indexedDB.open(DB, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(SHELF);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => { console.error("zelk: IndexedDB does not open:", request.error); resolve(null); };
      request.onblocked = () => resolve(null);
    });
  }

  function readRecord(database) {
    return new Promise((resolve) => {
      const get = database.transaction(SHELF, "readonly").objectStore(SHELF).get(RECORD);
      get.onsuccess = () => resolve(typeof get.result === "string" ? get.result : "");
      get.onerror = () => { console.error("zelk: the stored progress cannot be read:", get.error); resolve(""); };
    });
  }

  function put(key, text) {
    if (!db) return false;
    pendingWrites++;
    const tx = db.transaction(SHELF, "readwrite");
    tx.objectStore(SHELF).put(text, key);
    tx.oncomplete = () => pendingWrites--;
    tx.onerror = tx.onabort = () => { pendingWrites--; console.error("zelk: progress not saved:", tx.error); };
    return true;
  }

  // Browsers start a page's sound suspended until the player's first gesture.
  function resumeSound() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== "running") context.resume();
  }
  for (const type of ["pointerdown", "touchstart", "keydown"])
    window.addEventListener(type, resumeSound, { capture: true, passive: true });

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    preRun: [() => {
      if (picture) return;
      Module.addRunDependency("zelk-store");
      openStore().then(async (database) => {
        db = database;
        if (db) storedText = await readRecord(db);
        Module.removeRunDependency("zelk-store");
      });
    }],
    onAbort: (what) => { status.textContent = "Zelk stopped: " + what; status.style.display = "flex"; },
    zelkPage: {
      lastString: "",
      width: () => Math.max(1, Math.round(canvas.clientWidth)),
      height: () => Math.max(1, Math.round(canvas.clientHeight)),
      language: () => (navigator.language || "").replace("-", "_"),
      storedText: () => storedText,
      writeStore: (text) => put(RECORD, text),
      keepAside: (text, why) => {
        console.error("zelk: stored progress kept aside as unreadable:", why);
        put("unreadable-" + new Date().toISOString(), text);
      },
      firstFrame: () => { firstFrameMs = performance.now(); status.style.display = "none"; },
      open: (url) => {
        if (!/^https?:\/\//i.test(url)) return false;
        return window.open(url, "_blank", "noopener,noreferrer") !== null || true;
      },
    },
  };

  // How the page is doing: when its first frame came, whether the store still writes, whether sound runs.
  window.zelk = {
    get firstFrameMs() { return firstFrameMs; },
    get pendingWrites() { return pendingWrites; },
    get soundState() { const c = Module.SDL2 && Module.SDL2.audioContext; return c ? c.state : "none"; },
  };
})();
