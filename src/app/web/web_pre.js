// Runs as the page loads: the settings folder lives on the browser's storage (IndexedDB), and what
// is kept there is read in while the browser compiles the game (the start waits for both), so the
// settings store finds the player's progress when main() begins. A second tab of the site reads
// nothing, and so starts nothing and writes nothing, until the storage is its own (page.js).
Module['preInit'] = Module['preInit'] || [];
Module['preInit'].push(function () {
  longshotStorageSetUp();
  var dir = '/longshot';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('longshot-progress');
  // The page began opening the database as it started (page.js): the library takes that connection
  // once it is open, or opens its own (and meets whatever made the page's fail) without it.
  var early = Module['longshotEarlyStorage'];
  function whenOpened(then) {
    if (!early || early.settled) then();
    else early.waiting.push(then);
  }
  whenOpened(function () {
    if (early && early.db) {
      if (early.version === IDBFS.DB_VERSION && !IDBFS.dbs[dir]) IDBFS.dbs[dir] = early.db;
      else early.db.close();
    }
    // Opening the database reads nothing: it need not wait for the storage to be this tab's.
    IDBFS.getDB(dir, function () {});
  });
  function readProgress() {
    FS.syncfs(true, function (err) {
      // Without storage (a private window may refuse it) the game still runs, keeping nothing: and it
      // must then write nothing back either, or a first save would replace progress it never read.
      // The player is told so in the game, as of a failed save.
      if (err) {
        Module['longshotStorageUnread'] = true;
        var why = longshotStorageReason('read', err);
        console.warn('longshot: no saved progress could be read: ' + why);
        longshotStorageReport(why, false);
      }
      removeRunDependency('longshot-progress');
    });
  }
  // Once the page holds the storage for this tab (page.js): at once, or when another tab lets go.
  Module['longshotWhenStorageHeld'](function () { whenOpened(readProgress); });
});
