// The page around the game: what the game's module is told, the first tap's full screen, the
// offline cache, and what the player sees while it loads or when it cannot start.
'use strict';

// The game's lines reach the console once the frame that wrote them is done: with the browser's
// developer tools open, each console line costs milliseconds, which a frame should not wait for.
var longshotConsoleLines = [];
function longshotToConsole(write, text) {
  if (!longshotConsoleLines.length) {
    setTimeout(function () {
      var lines = longshotConsoleLines;
      longshotConsoleLines = [];
      lines.forEach(function (line) { line[0].call(console, line[1]); });
    }, 0);
  }
  longshotConsoleLines.push([write, text]);
}

var Module = {
  print: function (text) { longshotToConsole(console.log, text); },
  // The game's warnings are not the page's errors.
  printErr: function (text) { longshotToConsole(console.warn, text); },
  onAbort: function (what) { longshotFailed('Longshot stopped: ' + what); },
};

function longshotFailed(why) {
  var status = document.getElementById('status');
  status.textContent = why;
  status.className = 'failed';
}
window.longshotFailed = longshotFailed;

// Every tab of the site shares the browser's storage, and each would write back the whole store it
// loaded, undoing what another tab saved: so one tab at a time plays, holding a Web Lock (which the
// browser lets go of when the tab closes, however it closes). Asked for as the page starts, while
// the game downloads and compiles, not once it has. A second tab says so, and the game's read of
// the progress (web_pre.js) waits until the other lets go (closed, or reloaded a moment ago).
(function () {
  var held = false, waiting = [];
  Module.longshotWhenStorageHeld = function (then) {
    if (held) then();
    else waiting.push(then);
  };
  function hold() {
    held = true;
    waiting.splice(0).forEach(function (then) { then(); });
    return new Promise(function () {}); // held for as long as the tab lives
  }
  function unheld(e) {
    console.warn('longshot: the storage could not be held for this tab: ' + e);
    if (!held) hold();
  }
  if (!navigator.locks || !navigator.locks.request) {
    hold(); // an older browser: nothing to hold the storage with
    return;
  }
  navigator.locks.request('longshot-progress', {ifAvailable: true}, function (lock) {
    if (lock) return hold();
    Module.longshotOpenElsewhere = true; // for the page's tests
    longshotFailed('Longshot is already open in another tab. Play on there, or close it.');
    navigator.locks.request('longshot-progress', function () {
      Module.longshotOpenElsewhere = false;
      var status = document.getElementById('status');
      status.className = '';
      status.textContent = 'Loading\u2026';
      return hold();
    }).catch(unheld);
    return undefined;
  }).catch(unheld);
})();

// The saved progress's database is opened as the page starts, not once the game's loader has run:
// on a first visit the browser makes the database then, which takes it longer than the game takes
// to compile. Its name and layout are the file system library's own (web_pre.js checks the version
// and hands the library this connection, or lets it open its own when this one failed).
(function () {
  var early = Module.longshotEarlyStorage = {version: 21, db: null, settled: false, waiting: []};
  function settle(db) {
    early.db = db;
    early.settled = true;
    early.waiting.splice(0).forEach(function (then) { then(); });
  }
  var request = null;
  try {
    request = window.indexedDB ? indexedDB.open('/longshot', early.version) : null;
  } catch (e) {
    request = null; // a page that may not use the storage: the library says so
  }
  if (!request) return settle(null);
  request.onupgradeneeded = function () {
    var db = request.result;
    var files = db.objectStoreNames.contains('FILE_DATA') ? request.transaction.objectStore('FILE_DATA')
                                                           : db.createObjectStore('FILE_DATA');
    if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', {unique: false});
  };
  request.onsuccess = function () { settle(request.result); };
  request.onerror = function (e) {
    e.preventDefault();
    settle(null);
  };
})();

(function () {
  var standalone = window.matchMedia &&
      (matchMedia('(display-mode: fullscreen)').matches || matchMedia('(display-mode: standalone)').matches);

  // Browsers grant full screen and a locked orientation only in answer to a gesture, so the first
  // tap asks; one that refuses (or has no such thing) is not asked again.
  function askForFullScreen() {
    document.removeEventListener('touchend', askForFullScreen, true);
    document.removeEventListener('click', askForFullScreen, true);
    if (standalone || document.fullscreenElement) return;
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request) return;
    var lockLandscape = function () {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
    };
    try {
      var asked = request.call(root, {navigationUI: 'hide'});
      if (asked && asked.then) asked.then(lockLandscape, function () {});
    } catch (e) {
      // No full screen here; the game plays in the page.
    }
  }
  document.addEventListener('touchend', askForFullScreen, true);
  document.addEventListener('click', askForFullScreen, true);

  // The phone's back gesture or button works the game's own back (pause play, close a popup, go
  // back a screen). The page keeps one entry of its own in the history for the gesture to take;
  // on the main menu, with nowhere to go back to, the gesture leaves the game as it would any page.
  var guarded = false;
  function guardBack() {
    if (guarded) return;
    guarded = true;
    history.pushState({longshot: 'back'}, '');
  }
  window.addEventListener('popstate', function () {
    if (!guarded) return;
    guarded = false;
    var handled = false;
    try {
      handled = Module._longshot_back ? Module._longshot_back() !== 0 : false;
    } catch (e) {
      handled = false;
    }
    if (handled) guardBack();
    else history.back();
  });
  // Browsers may skip a history entry made without a gesture, so the first touch makes it.
  document.addEventListener('touchend', guardBack, true);
  document.addEventListener('click', guardBack, true);
  document.addEventListener('keydown', guardBack, true);

  // The context menu a long press opens would cover the game.
  document.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // What makes the page an app on a home screen, and works offline, waits for the game's first frame
  // rather than share a slow link with the files that frame needs: the manifest (whose naming has
  // the browser fetch an icon) and the worker that keeps the site (which fetches every file of it).
  window.addEventListener('longshot-first-frame', function () {
    var manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.appendChild(manifest);
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('longshot: no offline copy: ' + e);
    });
  });
})();
