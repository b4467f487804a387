// The page's half of the web front end: WebAudio, the browser's storage and the page's state.
// Linked with --js-library; each function here is called from C++ by its name.

mergeInto(LibraryManager.library, {
  // One audio context for the run. Browsers keep it silent until a gesture on the page; the
  // page's first touch resumes it (see unlockOnGesture below).
  $longshotSound: {
    context: null,
    buffers: {},
    effects: null, // the sounding effect sources, made with the context
    gains: null, // volume -> the gain node its effects play through
    music: null, // {id, loop, volume, source, gain, startedAt, offset, paused}
    suspended: false,
    get: function () {
      if (longshotSound.context) return longshotSound.context;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      try {
        longshotSound.context = new Context();
      } catch (e) {
        return null;
      }
      longshotSound.effects = new Set();
      longshotSound.gains = new Map();
      longshotSound.spares = new Map();
      Module['longshotAudio'] = longshotSound.context; // for the page's tests
      longshotSound.unlockOnGesture();
      return longshotSound.context;
    },
    unlockOnGesture: function () {
      var events = ['touchend', 'pointerup', 'mousedown', 'keydown'];
      var unlock = function () {
        var ctx = longshotSound.context;
        if (!ctx || longshotSound.suspended) return;
        ctx.resume().then(function () {
          if (ctx.state !== 'running') return;
          events.forEach(function (name) { document.removeEventListener(name, unlock, true); });
        }, function () {});
      };
      events.forEach(function (name) { document.addEventListener(name, unlock, true); });
    },
    startMusic: function (offset) {
      var ctx = longshotSound.context, m = longshotSound.music;
      var buffer = m && longshotSound.buffers[m.id];
      if (!ctx || !buffer) return;
      var gain = ctx.createGain();
      gain.gain.value = m.volume;
      gain.connect(ctx.destination);
      var source = ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = m.loop;
      source.connect(gain);
      source.start(0, offset % buffer.duration);
      m.source = source;
      m.gain = gain;
      m.startedAt = ctx.currentTime - offset;
      m.paused = false;
    },
    spares: null, // clip id/volume -> {buffer, volume, list: sources made and connected, not started}
    refill: 0,
    // Effects of one volume share a gain that stays connected: a shot makes one node, not two.
    // The game's channels have a handful of volumes; any beyond those get a gain of their own.
    makeSource: function (ctx, buffer, volume) {
      var gain = longshotSound.gains.get(volume), own = false;
      if (!gain) {
        gain = ctx.createGain();
        gain.gain.value = volume;
        gain.connect(ctx.destination);
        if (longshotSound.gains.size < 16) longshotSound.gains.set(volume, gain);
        else own = true;
      }
      var source = ctx.createBufferSource();
      source.buffer = buffer;
      source.connect(gain);
      source.onended = function () {
        longshotSound.effects.delete(source);
        if (own) gain.disconnect();
      };
      return source;
    },
    stopMusicSource: function () {
      var m = longshotSound.music;
      if (!m || !m.source) return;
      try { m.source.stop(); } catch (e) {}
      m.source.disconnect();
      m.gain.disconnect();
      m.source = null;
    },
  },

  longshot_audio_clip__deps: ['$longshotSound'],
  longshot_audio_clip: function (id, samples, count, sampleRate) {
    var ctx = longshotSound.get();
    if (!ctx) return;
    var buffer;
    try {
      buffer = ctx.createBuffer(1, count, sampleRate);
    } catch (e) {
      return; // a rate the browser cannot take: that sound stays silent
    }
    var out = buffer.getChannelData(0);
    var pcm = HEAP16.subarray(samples >> 1, (samples >> 1) + count);
    for (var i = 0; i < count; ++i) out[i] = pcm[i] / 32768;
    longshotSound.buffers[id] = buffer;
  },

  longshot_audio_effect__deps: ['$longshotSound'],
  longshot_audio_effect: function (id, volume) {
    var S = longshotSound, ctx = S.context, buffer = S.buffers[id];
    if (!ctx || !buffer || S.suspended) return;
    // Making a source and connecting it can hold the page for milliseconds while the browser's audio
    // thread holds the graph. So an effect that has played has its next source made and connected
    // after the frame, and a shot only starts it.
    var key = id + '/' + volume, spare = S.spares.get(key);
    var source = (spare && spare.list.pop()) || S.makeSource(ctx, buffer, volume);
    S.effects.add(source);
    source.start();
    if (!spare && S.gains.has(volume)) S.spares.set(key, (spare = {buffer: buffer, volume: volume, list: []}));
    if (spare && !S.refill) {
      S.refill = setTimeout(function () {
        S.refill = 0;
        S.spares.forEach(function (p) {
          while (p.list.length < 2) p.list.push(S.makeSource(ctx, p.buffer, p.volume));
        });
      });
    }
  },

  longshot_audio_music__deps: ['$longshotSound'],
  longshot_audio_music: function (id, loop, volume) {
    longshotSound.stopMusicSource();
    longshotSound.music = {id: id, loop: !!loop, volume: volume, source: null, startedAt: 0, offset: 0, paused: false};
    longshotSound.startMusic(0);
  },

  longshot_audio_music_stop__deps: ['$longshotSound'],
  longshot_audio_music_stop: function () {
    longshotSound.stopMusicSource();
    longshotSound.music = null;
  },

  longshot_audio_music_pause__deps: ['$longshotSound'],
  longshot_audio_music_pause: function () {
    var ctx = longshotSound.context, m = longshotSound.music;
    if (!ctx || !m || !m.source) return;
    m.offset = ctx.currentTime - m.startedAt;
    longshotSound.stopMusicSource();
    m.paused = true;
  },

  longshot_audio_music_resume__deps: ['$longshotSound'],
  longshot_audio_music_resume: function () {
    var m = longshotSound.music;
    if (m && m.paused) longshotSound.startMusic(m.offset);
  },

  // A hidden page: the music holds its place (the whole context stops) and effects end.
  longshot_audio_suspend__deps: ['$longshotSound'],
  longshot_audio_suspend: function (suspended) {
    longshotSound.suspended = !!suspended;
    var ctx = longshotSound.context;
    if (!ctx) return;
    if (suspended) {
      longshotSound.effects.forEach(function (s) { try { s.stop(); } catch (e) {} });
      longshotSound.effects.clear();
      ctx.suspend().catch(function () {});
    } else {
      ctx.resume().catch(function () {});
    }
  },

  // Writes to the settings folder live in memory until they are copied to the browser's storage.
  // One copy at a time; a write during a copy asks for another once it is done. How each went goes
  // to the game's store (web_storage.js), which tells the player of a failed one.
  $longshotStorage: {busy: false, again: false, synced: 0, failing: false, retry: 0, after: null},
  longshot_storage_sync__deps: ['$longshotStorage'],
  longshot_storage_sync: function () {
    var st = longshotStorage;
    if (Module['longshotStorageUnread']) return;
    if (st.busy) {
      st.again = true;
      return;
    }
    st.busy = true;
    clearTimeout(st.retry);
    // Started just after the frame that wrote, not inside it: walking the folder and opening the
    // storage's transaction took up to 6 ms of that frame on a slowed phone CPU. A message, not a
    // timer: a page hidden just after that frame holds its timers back for a second or more, and
    // a phone may close it meanwhile.
    st.after = st.after || new MessageChannel();
    st.after.port1.onmessage = function () { FS.syncfs(false, copied); };
    st.after.port2.postMessage(0);
    function copied(err) {
      st.busy = false;
      if (err) {
        st.failing = true;
        var why = longshotStorageReason('copy', err);
        console.warn('longshot: progress could not be saved: ' + why);
        longshotStorageReport(why, true);
        // The store's own write went well, so only the copy is owed: tried again now and then,
        // for the storage may have room again, though the game saves nothing new.
        if (!st.again) st.retry = setTimeout(_longshot_storage_sync, 5000);
      } else {
        st.synced++;
        window.longshotProgressSaves = st.synced; // for the page's tests
        if (st.failing) longshotStorageReport('', true);
        st.failing = false;
      }
      if (st.again) {
        st.again = false;
        _longshot_storage_sync();
      }
    }
  },

  // A phone held upright: the page shows its "turn your phone" notice and the game waits. The
  // answer is kept from the query's change events: asking it afresh every frame costs the browser
  // an evaluation of the page's media.
  $longshotPortrait: {query: null, upright: false},
  longshot_portrait_hint__deps: ['$longshotPortrait'],
  longshot_portrait_hint: function () {
    var p = longshotPortrait;
    if (!p.query) {
      if (!window.matchMedia) return 0;
      p.query = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
      p.upright = p.query.matches;
      p.query.addEventListener('change', function (e) { p.upright = e.matches; });
    }
    return p.upright ? 1 : 0;
  },

  // The screen stays on while a level is played, and may sleep in the menus. The browser lets go
  // of the lock whenever the page is hidden; it is asked for again when the page comes back.
  $longshotAwake: {
    wanted: false,
    lock: null,
    asking: false,
    take: function () {
      var a = longshotAwake;
      if (!a.wanted || a.lock || a.asking || document.hidden || !navigator.wakeLock) return;
      a.asking = true;
      navigator.wakeLock.request('screen').then(function (lock) {
        a.asking = false;
        if (!a.wanted) {
          lock.release().catch(function () {});
          return;
        }
        a.lock = lock;
        lock.addEventListener('release', function () {
          if (a.lock === lock) a.lock = null;
        });
      }, function () {
        a.asking = false; // refused (a battery saver, say): the screen sleeps as it would
      });
    },
  },
  longshot_keep_awake__deps: ['$longshotAwake'],
  longshot_keep_awake: function (awake) {
    var a = longshotAwake;
    if (!a.listening) {
      a.listening = true;
      document.addEventListener('visibilitychange', function () { a.take(); });
    }
    a.wanted = !!awake;
    window.longshotKeepsAwake = a.wanted; // for the page's tests
    if (a.wanted) {
      a.take();
    } else if (a.lock) {
      var lock = a.lock;
      a.lock = null;
      lock.release().catch(function () {});
    }
  },

  // A short vibration, where the phone has one and the page is in view.
  longshot_vibrate: function (ms) {
    if (document.hidden || !navigator.vibrate) return;
    try {
      navigator.vibrate(ms);
    } catch (e) {
      // not here
    }
  },

  // Where the canvas sits on the page (inside a phone's safe area) and its size, in CSS pixels, and
  // the device's pixel ratio: box[0..4] = left, top, width, height, ratio; 1 when they changed
  // since the last call. Measuring can make the browser lay the page out there and then, so the
  // box is measured again only after the page says it may have moved or grown: a resize, a turn
  // of the phone (which moves the safe area), full screen, a new pixel ratio, a canvas resized.
  $longshotLayout: {canvas: null, stale: true, ratio: null},
  longshot_canvas_box__deps: ['$longshotLayout'],
  longshot_canvas_box: function (box) {
    var l = longshotLayout;
    var stale = function () { l.stale = true; };
    if (!l.canvas) {
      l.canvas = document.getElementById('canvas');
      window.addEventListener('resize', stale);
      window.addEventListener('orientationchange', stale);
      document.addEventListener('fullscreenchange', stale);
      if (window.screen && screen.orientation && screen.orientation.addEventListener)
        screen.orientation.addEventListener('change', stale);
      if (window.visualViewport) window.visualViewport.addEventListener('resize', stale);
      if (window.ResizeObserver && l.canvas) new ResizeObserver(stale).observe(l.canvas);
    }
    if (!l.stale) return 0;
    l.stale = false;
    var ratio = window.devicePixelRatio || 1;
    if (ratio !== l.ratio && window.matchMedia) {
      // A query of this ratio stops matching when the ratio changes (a zoom, another screen).
      if (l.ratio !== null) l.ratioQuery.removeEventListener('change', stale);
      l.ratio = ratio;
      l.ratioQuery = window.matchMedia('(resolution: ' + ratio + 'dppx)');
      l.ratioQuery.addEventListener('change', stale);
    }
    var r = l.canvas ? l.canvas.getBoundingClientRect() : {left: 0, top: 0, width: 0, height: 0};
    var at = box >> 3;
    var now = [r.left, r.top, r.width, r.height, ratio];
    var changed = 0;
    for (var i = 0; i < 5; ++i) {
      if (HEAPF64[at + i] !== now[i]) changed = 1;
      HEAPF64[at + i] = now[i];
    }
    return changed;
  },

  // One frame of the game for each animation frame of the page, called straight from the page's
  // callback: the loader's own main loop, built for pausing, frame skipping and blocking work the game
  // never asks for, was a few tenths of a millisecond of a slowed phone's frame, and 3 KiB on the
  // wire. The next frame is asked for first; a frame that failed takes it back, so a broken game
  // stops instead of failing again every frame.
  longshot_run_frames: function (frame, arg) {
    var run = {{{ makeDynCall('vi', 'frame') }}};
    var tick = function () {
      if (ABORT) return;
      var next = requestAnimationFrame(tick);
      try {
        run(arg);
      } catch (e) {
        cancelAnimationFrame(next);
        throw e;
      }
    };
    requestAnimationFrame(tick);
  },

  // For the page and its measurements: the moment the game first drew.
  longshot_first_frame: function () {
    if (window.longshotFirstFrameMs !== undefined) return;
    window.longshotFirstFrameMs = performance.now();
    document.documentElement.classList.add('longshot-running');
    if (window.dispatchEvent) window.dispatchEvent(new Event('longshot-first-frame'));
  },

  // The game could not start: the page says why instead of showing a blank canvas.
  longshot_failed: function (why) {
    var text = UTF8ToString(why);
    if (window.longshotFailed) window.longshotFailed(text);
  },
});
