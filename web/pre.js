// Runs before the game's main: its arguments, the save folder on IndexedDB, the console.
// The page's address may choose the first scene, the language and the seed: ?scene=Level3Scene&lang=de
Module['arguments'] = Module['arguments'] || (function () {
  var args = ['--data-dir', '/save/rolvex', '--content-dir', '/content'];
  var query = new URLSearchParams(location.search);
  ['scene', 'lang', 'seed'].forEach(function (name) {
    var value = query.get(name);
    if (value) args.push('--' + name, value);
  });
  return args;
})();
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // The mount's root is open to all; the game makes its own owner-only folder inside it.
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('saved games');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Rolvex: the saved game could not be read back (' + err + '); starting afresh');
    removeRunDependency('saved games');
  });
});

// The settings store calls this after each commit: one write to IndexedDB at a time, and one
// more after it when the files changed meanwhile.
(function () {
  var writing = false, again = false;
  Module['rolvexSaving'] = function () { return writing || again; };
  Module['rolvexSync'] = function () {
    if (writing) { again = true; return; }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) console.error('Rolvex: saving to the browser failed: ' + err);
      if (again) { again = false; Module['rolvexSync'](); return; }
    });
  };
})();

// The game's log goes to standard error; in the page it is information, not an error.
Module['print'] = Module['print'] || function (text) { console.log(text); };
// "First frame on screen" marks when the page first shows the game (for the start-up figure).
Module['printErr'] = Module['printErr'] || function (text) {
  if (Module['firstFrameAt'] === undefined && /First frame on screen/.test(text)) Module['firstFrameAt'] = performance.now();
  console.info(text);
};
