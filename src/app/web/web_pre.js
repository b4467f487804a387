// Runs before the game starts: the settings folder lives on the browser's storage (IndexedDB), and
// what is kept there is read in before main(), so the settings store loads the player's progress.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var dir = '/longshot';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('longshot-progress');
  FS.syncfs(true, function (err) {
    // Without storage (a private window may refuse it) the game still runs, keeping nothing: and it
    // must then write nothing back either, or a first save would replace progress it never read.
    if (err) {
      Module['longshotStorageUnread'] = true;
      console.warn('longshot: no saved progress could be read in this browser: ' + err);
    }
    removeRunDependency('longshot-progress');
  });
});
