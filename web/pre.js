// Saves in the browser: SDL keeps the player's files under /libsdl/<org>/<app>/, which is mounted
// on IndexedDB and read back from it before main runs, so progress survives a reload and a
// browser restart. The files themselves are the native game's, byte for byte.
Module['preRun'] = Module['preRun'] || [];

// One tab at a time, as the native game allows one process per data folder: a second tab would
// write its own copy of the saves over the first one's. Tabs ask each other on a channel; one
// that is playing answers.
Module['preRun'].push(function () {
  if (typeof BroadcastChannel == 'undefined') return;
  var channel = new BroadcastChannel('kestrelmark');
  var playing = false;
  var unanswered = null;
  channel.onmessage = function (event) {
    if (event.data == 'anyone playing?' && playing) channel.postMessage('playing');
    if (event.data == 'playing' && !playing) {
      // A refused tab leaves the channel, so it never answers for a game it does not run.
      clearTimeout(unanswered);
      channel.close();
      abort('Kestrelmark is already open in another tab of this browser; close that one first');
    }
  };
  addRunDependency('kestrel-one-tab');
  channel.postMessage('anyone playing?');
  unanswered = setTimeout(function () {
    playing = true;
    removeRunDependency('kestrel-one-tab');
  }, 300);
});

Module['preRun'].push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('kestrel-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('saves: IndexedDB could not be read: ' + err);
    Module['savesReady'] = !err;
    removeRunDependency('kestrel-saves');
  });
});

// Called after every atomic write (engine/io/Files). One copy into IndexedDB at a time; writes
// that come while one runs are taken by one more copy after it, so the newest state always
// lands. Module.savesIdle() resolves once nothing is left to copy (the tests wait on it).
(function () {
  var running = false;
  var again = false;
  var waiters = [];
  function copy() {
    running = true;
    again = false;
    FS.syncfs(false, function (err) {
      if (err) console.warn('saves: IndexedDB could not be written: ' + err);
      if (again) return copy();
      running = false;
      waiters.splice(0).forEach(function (resolve) { resolve(!err); });
    });
  }
  Module['kestrelSyncSaves'] = function () {
    if (running) again = true;
    else copy();
  };
  Module['savesIdle'] = function () {
    return new Promise(function (resolve) {
      if (running) waiters.push(resolve);
      else resolve(true);
    });
  };
})();
