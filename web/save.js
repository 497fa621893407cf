// The save folder's lasting copy in the browser's IndexedDB, in the layout of the toolchain's
// IDBFS (a database named after the folder, a record a file or folder, keyed by its path), so
// that a save written by any build reads in. The folder itself lives in memory.
//
// The stored copy is only ever replaced by what was read from it, or by a game the player
// chose to start over: until readIn() succeeded or startOver() was called, copyOut() writes
// nothing. readIn() is all or nothing (the records are placed once every one has arrived).
// copyOut() replaces the whole stored copy in one transaction that is created, and filled,
// the moment it is called: IndexedDB runs such transactions in the order they were created,
// so the last copy lands last, and one started as the page goes away needs no later turn of
// the page's event loop. Without IndexedDB (none, or one that refuses to open) the save lasts
// as long as the page.
//
// Part of the program's script (index.js), where FS and IDBFS are the toolchain's.
Module["forgeyardSave"] = (function () {
  "use strict";
  var folder = null;
  var database = null;
  // "unread" until the read-in succeeded or the player chose; then "lasting", or "page".
  var state = "unread";

  function browserDatabase() {
    try {
      return typeof indexedDB !== "undefined" && indexedDB ? indexedDB : null;
    } catch (error) {
      return null;  // access refused (storage blocked for this site)
    }
  }

  // Calls back (error, database); null, null: this browser gives the page no IndexedDB.
  function open(done) {
    if (database) { done(null, database); return; }
    var factory = browserDatabase();
    var request;
    try {
      request = factory && factory.open(folder, IDBFS.DB_VERSION);
    } catch (error) {
      console.warn("Forgeyard: IndexedDB refuses to open", error);
      request = null;
    }
    if (!request) { done(null, null); return; }
    // A new database is made as IDBFS makes it.
    request.onupgradeneeded = function () {
      var made = request.result;
      var store = made.objectStoreNames.contains(IDBFS.DB_STORE_NAME) ?
                  request.transaction.objectStore(IDBFS.DB_STORE_NAME) : made.createObjectStore(IDBFS.DB_STORE_NAME);
      if (!store.indexNames.contains("timestamp")) { store.createIndex("timestamp", "timestamp", { unique: false }); }
    };
    request.onsuccess = function () {
      database = request.result;
      done(null, database);
    };
    request.onerror = function (event) {
      event.preventDefault();
      done(request.error || new Error("IndexedDB did not open"));
    };
  }

  // Removes everything below the folder in memory.
  function empty(path) {
    FS.readdir(path).forEach(function (name) {
      if (name === "." || name === "..") { return; }
      var child = path + "/" + name;
      if (FS.isDir(FS.stat(child).mode)) {
        empty(child);
        FS.rmdir(child);
      } else {
        FS.unlink(child);
      }
    });
  }

  function place(paths, records) {
    empty(folder);
    // Sorted paths: a folder comes before what it holds.
    paths.forEach(function (path, k) {
      IDBFS.storeLocalEntry(path, records[k], function (error) { if (error) { throw error; } });
    });
  }

  // Reads the stored copy into the folder. Calls back with "read", with "page" (no IndexedDB:
  // the folder stays empty and lasts as long as the page), or with "failed" and the error
  // (the folder is left empty, the stored copy as it was).
  function readIn(path, done) {
    folder = path;
    open(function (error, opened) {
      if (!error && !opened) {
        state = "page";
        done("page");
        return;
      }
      // A connection that failed is not used again: "Try again" opens a new one.
      var fail = function (reason) {
        if (database) { database.close(); database = null; }
        empty(folder);
        done("failed", reason);
      };
      if (error) { fail(error); return; }
      var transaction, keys, records;
      try {
        transaction = opened.transaction([IDBFS.DB_STORE_NAME], "readonly");
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        keys = store.getAllKeys();
        records = store.getAll();
      } catch (thrown) {
        fail(thrown);
        return;
      }
      transaction.oncomplete = function () {
        try {
          place(keys.result, records.result);
        } catch (thrown) {
          fail(thrown);
          return;
        }
        state = "lasting";
        done("read");
      };
      transaction.onabort = function () { fail(transaction.error || new Error("the save's read was aborted")); };
    });
  }

  // The player chose a new game over a stored copy that could not be read: the folder starts
  // empty, and the new game's first copy replaces the stored one.
  function startOver() {
    empty(folder);
    state = "lasting";
  }

  function writeFolder(store) {
    store.clear();
    IDBFS.getLocalSet({ mountpoint: folder }, function (error, local) {
      if (error) { throw error; }
      Object.keys(local.entries).sort().forEach(function (path) {
        IDBFS.loadLocalEntry(path, function (failure, record) {
          if (failure) { throw failure; }
          store.put(record, path);
        });
      });
    });
  }

  // Replaces the stored copy with the folder as it is now; calls back with true once it is
  // written, false when it failed (the stored copy is then as it was).
  function copyOut(done) {
    if (state === "page") { done(true); return; }  // nothing lasting to write to
    if (state !== "lasting") {
      console.warn("Forgeyard: no save copy before the stored one was read in");
      done(false);
      return;
    }
    open(function (error, opened) {
      if (error || !opened) {
        console.warn("Forgeyard: save copy failed", error);
        done(false);
        return;
      }
      var transaction;
      try {
        transaction = opened.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      } catch (thrown) {
        // A connection the browser closed: the next copy opens a new one.
        console.warn("Forgeyard: save copy failed", thrown);
        database = null;
        done(false);
        return;
      }
      transaction.oncomplete = function () { done(true); };
      transaction.onabort = function () {
        console.warn("Forgeyard: save copy failed", transaction.error);
        done(false);
      };
      try {
        writeFolder(transaction.objectStore(IDBFS.DB_STORE_NAME));
        // Committed without waiting for the requests' answers, which a closing page never gets.
        if (transaction.commit) { transaction.commit(); }
      } catch (thrown) {
        console.warn("Forgeyard: save copy failed", thrown);
        transaction.abort();
      }
    });
  }

  return { readIn: readIn, startOver: startOver, copyOut: copyOut };
})();
