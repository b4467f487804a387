// Runs as the page loads: the settings folder lives on the browser's storage (IndexedDB), and what
// is kept there is read in while the browser compiles the game (the start waits for both), so the
// settings store finds the player's progress when main() begins.
//
// Every tab of the site shares that storage, and each would write back the whole store it loaded,
// undoing what another tab saved: so one tab at a time plays (a Web Lock, which the browser lets go
// of when the tab closes, however it closes). A second tab says so and starts nothing, and so writes
// nothing, until the other lets go (closed, or reloaded a moment ago); then it starts.
Module['preInit'] = Module['preInit'] || [];
Module['preInit'].push(function () {
  longshotStorageSetUp();
  var dir = '/longshot';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('longshot-progress');
  // Opening the database reads nothing: it need not wait for the storage to be this tab's.
  IDBFS.getDB(dir, function () {});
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
  if (!navigator.locks || !navigator.locks.request) {
    readProgress(); // an older browser: nothing to hold the storage with
    return;
  }
  var held = false;
  function play() {
    held = true;
    readProgress();
    return new Promise(function () {}); // held for as long as the tab lives
  }
  function unheld(e) {
    console.warn('longshot: the storage could not be held for this tab: ' + e);
    if (!held) play();
  }
  navigator.locks.request('longshot-progress', {ifAvailable: true}, function (lock) {
    if (lock) return play();
    Module['longshotOpenElsewhere'] = true; // for the page's tests
    if (window.longshotFailed) window.longshotFailed('Longshot is already open in another tab. Play on there, or close it.');
    navigator.locks.request('longshot-progress', function () {
      Module['longshotOpenElsewhere'] = false;
      var status = document.getElementById('status');
      if (status) {
        status.className = '';
        status.textContent = 'Loading\u2026';
      }
      return play();
    }).catch(unheld);
    return undefined;
  }).catch(unheld);
});
