// The settings folder's copy to the browser's storage (IndexedDB), and what the player is told when
// the browser will not keep it.
//
// The file system library's copy step drops the browser's reasons, takes a refused record for a
// stored one, and never answers at all when the browser abandons the copy (as it does when the
// site's storage is full): the game would go on as if every copy were kept. So the copy goes
// through a step of our own: the same records in the same database, and exactly one answer, with the
// browser's reason, however it ends.

// Why a copy failed, as the store words a failed save: the browser's own account first, then after
// the last ": " the few words the player's notice shows.
function longshotStorageReason(what, err) {
  var name = err && err.name ? String(err.name) : '';
  var text = err && err.message ? String(err.message) : String(err);
  var words = name === 'QuotaExceededError' ? "The browser's storage is full." : 'The browser refused to store it.';
  if (what === 'read') words = "The browser's storage is closed.";
  return "the browser's storage (" + (name && name !== text ? name + ', ' : '') + text + '): ' + words;
}

// Tells the game's store how a copy went: why it failed, or '' when it succeeded; triedAgain false
// when nothing will be copied this run. Before the game is running it waits for it.
function longshotStorageReport(why, triedAgain) {
  var tell = function () {
    Module['ccall']('longshot_storage_copied', null, ['string', 'number'], [why, triedAgain ? 1 : 0]);
  };
  if (Module['calledRun']) {
    tell();
  } else {
    Module['postRun'] = Module['postRun'] || [];
    Module['postRun'].push(tell);
  }
}

// Put in place before anything reads or copies the folder (web_pre.js's read, as the page loads).
function longshotStorageSetUp() {
  if (longshotStorageSetUp.done) return;
  longshotStorageSetUp.done = true;
  // A browser without the storage at all: the library would stop the whole page over it.
  IDBFS.indexedDB = function () {
    var factory = window.indexedDB; // throws where the page may not use it
    if (!factory) throw new DOMException('This browser keeps no storage for pages.', 'NotSupportedError');
    return factory;
  };
  // One opening at a time, however many ask while it is under way: the page opens the database
  // while it waits for the storage to be its own, and the read then finds it open.
  var openDatabase = IDBFS.getDB, waiting = {};
  IDBFS.getDB = function (name, callback) {
    if (waiting[name]) return waiting[name].push(callback);
    waiting[name] = [callback];
    openDatabase(name, function (err, db) {
      // The library loses the browser's refusal to open, answering with neither.
      if (!err && !db) err = new DOMException('The browser would not open the storage.', 'UnknownError');
      var answers = waiting[name];
      delete waiting[name];
      answers.forEach(function (answer) { answer(err, db); });
    });
  };

  // The folder's entries as this page last read them in or had them stored: each file's node and
  // its contents. The store rewrites its file whole on every save (emptied, then written), which
  // gives it contents of its own, so a save is a change even when it bears the time of the last
  // copy, as two saves a moment apart do where the browser rounds its clock for privacy.
  var copiedNodes = {};
  function nodeAt(path) {
    try {
      var node = FS.lookupPath(path).node;
      return {node: node, contents: node.contents};
    } catch (e) {
      return null;
    }
  }
  function same(a, b) {
    return a === b || (!!a && !!b && a.node === b.node && a.contents === b.contents);
  }

  IDBFS.reconcile = function (src, dst, callback) {
    if (!src || !dst) return callback(new DOMException('The storage could not be listed.', 'UnknownError'));
    var toLocal = dst.type === 'local';
    var create = [], remove = [], nodes = {};
    Object.keys(src.entries).forEach(function (path) {
      var theirs = dst.entries[path];
      if (!toLocal) nodes[path] = nodeAt(path);
      if (!theirs || src.entries[path]['timestamp'].getTime() !== theirs['timestamp'].getTime() ||
          (!toLocal && !same(nodes[path], copiedNodes[path]))) create.push(path);
    });
    Object.keys(dst.entries).forEach(function (path) {
      if (!src.entries[path]) remove.push(path);
    });
    if (!create.length && !remove.length) return callback(null);

    var answered = false, failed = null, transaction;
    function answer(err) {
      if (answered) return;
      answered = true;
      callback(err);
    }
    // The first failure abandons the whole copy: what was stored before stays as it was.
    function fail(err) {
      if (failed) return;
      failed = err || new DOMException('The storage failed.', 'UnknownError');
      try {
        transaction.abort();
      } catch (e) {
        answer(failed); // already over
      }
    }
    function ask(request, then) {
      request.onsuccess = function () { then(request.result); };
      request.onerror = function (e) {
        e.preventDefault(); // the transaction is abandoned here, with this reason
        fail(request.error);
      };
    }
    function attempt(work) {
      try {
        work();
      } catch (e) {
        fail(e);
      }
    }
    var db = src.type === 'remote' ? src.db : dst.db;
    try {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    } catch (e) {
      return callback(e);
    }
    transaction.oncomplete = function () {
      // A failed copy leaves the record as it was: the next one copies again what this could not.
      if (!failed) copiedNodes = nodes;
      answer(failed);
    };
    transaction.onabort = function () {
      answer(failed || transaction.error || new DOMException('The browser abandoned the copy.', 'AbortError'));
    };
    var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    // Folders before the files in them are made; files before their folders are removed.
    create.sort().forEach(function (path) {
      attempt(function () {
        if (toLocal) {
          ask(store.get(path), function (entry) {
            IDBFS.storeLocalEntry(path, entry, function (err) {
              if (err) return fail(err);
              nodes[path] = nodeAt(path);
            });
          });
        } else {
          IDBFS.loadLocalEntry(path, function (err, entry) {
            if (err) return fail(err);
            attempt(function () { ask(store.put(entry, path), function () {}); });
          });
        }
      });
    });
    remove.sort().reverse().forEach(function (path) {
      attempt(function () {
        if (toLocal) {
          IDBFS.removeLocalEntry(path, function (err) { if (err) fail(err); });
        } else {
          ask(store.delete(path), function () {});
        }
      });
    });
  };
}
