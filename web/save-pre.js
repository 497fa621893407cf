// Runs inside the game's script before the program starts: the save folder /save is kept
// in the browser's IndexedDB. Its lasting copy is read in before the game opens the save;
// the game asks for copies back after frames that wrote to it (WebSaveSync), and so does
// the page when it is hidden or closed.
(function () {
  "use strict";
  var SAVE_DIR = "/save";

  Module["preRun"] = Module["preRun"] || [];
  if (typeof Module["preRun"] === "function") { Module["preRun"] = [Module["preRun"]]; }
  Module["preRun"].push(function () {
    FS.mkdir(SAVE_DIR);
    FS.mount(IDBFS, {}, SAVE_DIR);
    addRunDependency("forgeyard-save");
    FS.syncfs(true, function (error) {
      if (error) {
        // Without IndexedDB (some private windows) the game still plays; nothing lasts.
        console.warn("Forgeyard: the saved game could not be read from the browser's storage", error);
      }
      removeRunDependency("forgeyard-save");
    });
  });

  function flushSave() {
    if (runtimeInitialized && typeof Module["_forgeyard_save_flush"] === "function") {
      Module["_forgeyard_save_flush"]();
    }
  }
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") { flushSave(); }
  });
  window.addEventListener("pagehide", flushSave);
})();
