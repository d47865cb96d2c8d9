// The page's side of the game (emscripten's --pre-js): the command line from the page's address, the store's
// folder on IndexedDB, the first touch's sound and full screen, and window.drev, where the page's own script
// (and the browser tests) read what the game shows.
(function () {
  'use strict';
  var params = new URLSearchParams(window.location.search);
  var scenario = params.get('scenario');
  var storeDir = '/store';
  var persisting = false;
  var persistAgain = false;
  var insetProbe = null;

  // The line over the canvas while the game loads, or why it cannot start; empty once it draws.
  function showStatus(text) {
    var status = document.getElementById('status');
    if (!status) return;
    status.textContent = text;
    status.style.display = text ? 'flex' : 'none';
  }

  function call(name, text) {
    var ptr = Module.ccall(name, 'number', ['string'], [text]);
    if (!ptr) return null;
    var answer = UTF8ToString(ptr);
    Module._free(ptr);
    return answer;
  }

  var drev = (window.drev = {
    state: 'loading',
    scene: '',
    frames: 0,
    background: false,
    timeScale: 1,
    log: [],
    scenario: null,
    stats: { drawCalls: 0, triangles: 0 },
    marks: { firstFrame: 0, menuFirstFrame: 0 },
    error: '',
    field: function (text) { return call('drev_field', text); },
    rect: function (path) {
      var r = call('drev_rect', path);
      if (r === null) return null;
      var v = r.split(' ').map(Number);
      var scale = window.devicePixelRatio || 1;
      return { x: v[0] / scale, y: v[1] / scale, width: v[2] / scale, height: v[3] / scale };
    },
    pref: function (key) {
      var v = call('drev_pref', key);
      return v === null ? null : Number(v);
    },
    // ---- called by the game
    logLine: function (line, level) {
      drev.log.push(line);
      (level === 2 ? console.error : level === 1 ? console.warn : console.log)(line);
    },
    afterFrame: function (scene, frames, background, timeScale, drawCalls, triangles) {
      if (drev.state === 'loading') drev.state = 'running';
      drev.scene = scene;
      drev.frames = frames;
      drev.background = background;
      drev.timeScale = timeScale;
      drev.stats.drawCalls = drawCalls;
      drev.stats.triangles = triangles;
      var now = performance.now();
      if (!drev.marks.firstFrame) {
        drev.marks.firstFrame = now;
        showStatus('');
      }
      if (!drev.marks.menuFirstFrame && scene === 'MainMenu') drev.marks.menuFirstFrame = now;
    },
    scenarioDone: function (status, output) {
      drev.scenario = { status: status, output: output };
      drev.state = 'done';
    },
    fail: function (why) {
      drev.error = why;
      drev.state = 'error';
      showStatus('Drevmark cannot start here: ' + why);
    },
    // The store's folder copied to IndexedDB; a copy asked for while one runs follows it.
    persist: function () {
      if (persisting) {
        persistAgain = true;
        return;
      }
      persisting = true;
      FS.syncfs(false, function (err) {
        persisting = false;
        if (err) console.warn('The store could not be copied to IndexedDB: ' + err);
        if (persistAgain) {
          persistAgain = false;
          drev.persist();
        }
      });
    },
    share: function (text) {
      if (navigator.share) {
        navigator.share({ text: text }).catch(function () {});
      } else if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch(function () {});
      }
    },
    // The page's safe-area insets (cut-outs, rounded corners) in drawn pixels.
    inset: function (side) {
      if (!insetProbe) {
        insetProbe = document.createElement('div');
        insetProbe.style.cssText =
          'position:fixed;visibility:hidden;pointer-events:none;padding:env(safe-area-inset-top) ' +
          'env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
        document.body.appendChild(insetProbe);
      }
      var px = parseFloat(getComputedStyle(insetProbe)['padding-' + side]) || 0;
      return px * (window.devicePixelRatio || 1);
    },
  });

  var args = ['--store', storeDir + '/store.db', '--font', '/DejaVuSans.ttf'];
  var scene = params.get('scene');
  if (scene) args.push('--scene', scene);
  var feed = params.get('feed');
  if (feed) args.push('--feed-url', feed);
  var seed = params.get('seed');
  if (seed) args.push('--seed', seed);
  if (scenario) args.push('--script', '/scenarios/' + scenario + '.scen');
  Module.arguments = args;
  Module.canvas = document.getElementById('canvas');

  Module.preRun = (Module.preRun || []).concat(function () {
    FS.mkdir(storeDir);
    FS.mount(IDBFS, {}, storeDir);
    addRunDependency('drev-store');
    function readStore() {
      FS.syncfs(true, function (err) {
        if (err) console.warn('The store could not be read from IndexedDB: ' + err);
        removeRunDependency('drev-store');
      });
    }
    // One page of the game at a time on a browser's store, as one game process on a desktop's: two would each
    // copy their own file over the other's. The lock is held for as long as the page lives.
    if (navigator.locks && navigator.locks.request) {
      navigator.locks
        .request('drevmark-store', { ifAvailable: true }, function (lock) {
          if (!lock) {
            drev.fail('Drevmark is already open in another tab or window of this browser');
            return;
          }
          readStore();
          return new Promise(function () {});
        })
        .catch(function (e) {
          console.warn('The store lock could not be asked for: ' + e);
          readStore();
        });
    } else {
      readStore();
    }
    if (scenario) {
      if (!/^[A-Za-z0-9_-]+$/.test(scenario)) throw new Error('a scenario is named by letters, digits, _ and -');
      FS.mkdir('/scenarios');
      addRunDependency('drev-scenario');
      fetch('scenarios/' + scenario + '.scen')
        .then(function (r) {
          if (!r.ok) throw new Error('HTTP ' + r.status);
          return r.text();
        })
        .then(function (text) {
          FS.writeFile('/scenarios/' + scenario + '.scen', text);
        })
        .catch(function (e) {
          drev.fail('the scenario ' + scenario + ' could not be fetched: ' + e.message);
        })
        .finally(function () {
          removeRunDependency('drev-scenario');
        });
    }
  });

  // Leaving the page saves what the game holds (the game flushes; the copy starts before the page goes).
  window.addEventListener('pagehide', function () {
    if (Module._drev_page_hide) Module._drev_page_hide();
  });

  // Browsers start sound only from a player's gesture; a phone's browser goes full screen and landscape there,
  // when the finger lifts: asked at its touchstart, the touch's later events could no longer be held back.
  function firstGesture(e) {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
    var canvas = Module.canvas;
    if (e.type === 'touchend' && canvas.requestFullscreen && !document.fullscreenElement) {
      canvas
        .requestFullscreen({ navigationUI: 'hide' })
        .then(function () {
          if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
        })
        .catch(function () {});
    }
  }
  // SDL holds back the default action of every touch. In full screen a browser may hand touchstart over as one
  // that cannot be held back, and calling preventDefault on it changes nothing but a console line each time.
  if (window.TouchEvent) {
    var preventDefault = TouchEvent.prototype.preventDefault;
    TouchEvent.prototype.preventDefault = function () {
      if (this.cancelable) preventDefault.call(this);
    };
  }
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, firstGesture, { capture: true, passive: true });
  });
})();
