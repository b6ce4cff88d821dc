// The page around the game, what makes it an app a player keeps on the
// phone: the title's data first and the rest while the title is up, the
// service worker (offline play and clean updates), fullscreen on the first
// touch, the "turn your phone" notice while a phone is held sideways (the
// game waits meanwhile, as in the background), and the loading screen's
// progress. Every browser feature is tested before it is used.
(function () {
  'use strict';
  var tobrix = (window.tobrix = window.tobrix || {});

  function media(query) {
    return window.matchMedia ? window.matchMedia(query) : { matches: false, addListener: function () {} };
  }
  function onChange(list, handler) {
    if (list.addEventListener) list.addEventListener('change', handler);
    else list.addListener(handler);
  }
  // A phone or a tablet: a finger, no hovering pointer.
  var touchScreen = media('(pointer: coarse) and (hover: none)');
  var installed = media('(display-mode: standalone), (display-mode: fullscreen)');
  // Held sideways: a touch screen in landscape, too low for the game's tall picture.
  var sideways = media('(orientation: landscape) and (pointer: coarse) and (hover: none) and (max-height: 500px)');

  // --- Loading: the bar follows the bytes of the game's data as they arrive.
  tobrix.loadingProgress = function (loaded, total) {
    var fill = document.querySelector('#tobrix-loading .fill');
    var bytes = document.querySelector('#tobrix-loading .bytes');
    if (fill && total > 0) fill.style.width = Math.min(100, (100 * loaded) / total) + '%';
    if (bytes && total > 0) bytes.textContent = Math.round(loaded / 1024) + ' / ' + Math.round(total / 1024) + ' KiB';
  };

  // --- The later download: what only the play screen needs (its sheets and
  // the sounds), listed by the build in later-files.js and fetched once the
  // title is up. Until a file is there the game finds an empty stand-in of
  // it (so it can name it at launch), its textures wait (WebPlatform holds
  // the game and shows the loading screen if the play screen comes first) and
  // its sound is loaded when it arrives.
  var laterFolder = '/resources/sd/';
  var laterFiles = window.tobrixLaterFiles || []; // [{ name, size }]
  var arriving = {}; // full path -> true while on its way
  var waiters = {}; // full path -> call-backs for its arrival
  var laterLoaded = {}; // name -> bytes so far
  // The bytes a file comes in: its WebP's where it has one.
  function sentSize(file) {
    return file.webp ? file.webpSize : file.size;
  }
  var laterTotal = laterFiles.reduce(function (sum, file) {
    return sum + sentSize(file);
  }, 0);
  var waitingShown = false;
  laterFiles.forEach(function (file) {
    arriving[laterFolder + file.name] = true;
  });

  function laterProgress() {
    if (!waitingShown) return;
    var loaded = 0;
    for (var name in laterLoaded) loaded += laterLoaded[name];
    tobrix.loadingProgress(loaded, laterTotal);
  }
  function arrived(file, bytes) {
    var path = laterFolder + file.name;
    FS.writeFile(path, bytes);
    delete arriving[path];
    (waiters[path] || []).forEach(function (callback) {
      callback();
    });
    delete waiters[path];
    // The game waits for pictures only; sounds join it as they come.
    var waiting = Object.keys(arriving);
    if (
      !waiting.some(function (p) {
        return /\.png$/.test(p);
      }) &&
      !tobrix.laterPicturesMs
    ) {
      tobrix.laterPicturesMs = performance.now();
      Module._tobrix_web_data_arrived();
      afterSheets.splice(0).forEach(function (then) {
        then();
      });
    }
    if (waiting.length === 0) {
      tobrix.laterArrivedMs = performance.now();
      registerWorker();
    }
  }
  // A file read as it streams in, its bytes counted for the bar under `key`
  // in `counts` (the later files' by default), `progress` told of each part.
  function streamed(url, key, counts, progress) {
    counts = counts || laterLoaded;
    progress = progress || laterProgress;
    counts[key] = 0;
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      if (!response.body || !response.body.getReader)
        return response.arrayBuffer().then(function (b) {
          return new Uint8Array(b);
        });
      var reader = response.body.getReader(),
        parts = [],
        length = 0;
      var next = function () {
        return reader.read().then(function (step) {
          if (step.done) {
            var bytes = new Uint8Array(length),
              at = 0;
            parts.forEach(function (part) {
              bytes.set(part, at);
              at += part.length;
            });
            return bytes;
          }
          parts.push(step.value);
          length += step.value.length;
          counts[key] = length;
          progress();
          return next();
        });
      };
      return next();
    });
  }
  // When each picture's last byte came and when it was ready for the game
  // (ms after navigation), for the bench's waterfall.
  tobrix.pictureTimes = {};
  // A page from the service worker's cache (a repeat visit) takes the
  // title's pictures as their PNGs, which the worker keeps for them: the
  // bytes cost nothing there, and the game decodes a PNG sooner than the page
  // decodes and checks a WebP, on the way to the title.
  var servedByWorker = !!(navigator.serviceWorker && navigator.serviceWorker.controller);
  // A sheet comes as WebP where the browser decodes it exactly (sheets.js),
  // else as its PNG; `fallback` is told of the PNG's extra bytes.
  function fetchPicture(file, counts, progress, fallback, bytesIn, decodeAfter) {
    var asPng = servedByWorker && frontFiles.indexOf(file) >= 0;
    var viaWebp = !!(file.webp && window.tobrixSheetFromWebp) && !asPng;
    var times = (tobrix.pictureTimes[file.name] = {});
    var ready = function (bytes) {
      times.ready = performance.now();
      return bytes;
    };
    return streamed(viaWebp ? file.webp : file.name, file.name, counts, progress).then(function (bytes) {
      times.bytes = performance.now();
      if (bytesIn) bytesIn();
      if (!viaWebp) return ready(bytes);
      return Promise.resolve(decodeAfter).then(function () {
        return window.tobrixSheetFromWebp(bytes, file.rgba).then(ready, fellBack);
      });
      function fellBack(error) {
        console.warn('tobrix: ' + file.webp + ': ' + error.message + '; fetching ' + file.name + ' instead');
        file.webp = null;
        fallback(file.size - file.webpSize);
        return streamed(file.name, file.name, counts, progress).then(ready);
      }
    });
  }
  // A later file; a failed download is tried again a little later. `next`
  // is called once all but its last 32 KiB are in (a little more than a
  // round trip of a phone's line), so that the next download's request is on
  // its way before the line falls free, whatever the page is busy with.
  var nextAhead = 32 * 1024;
  // A later picture is decoded once the title is drawn: its bytes may come
  // before (from the service worker's cache on a repeat visit, at once), and
  // its decoding would hold up the game's launch and first frame.
  var titleDrawn = new Promise(function (drawn) {
    document.addEventListener('tobrix-first-frame', drawn);
  });
  function fetchLater(file, next) {
    var called = false;
    var once = function () {
      if (!called) next();
      called = true;
    };
    var size = sentSize(file);
    fetchPicture(
      file,
      laterLoaded,
      function () {
        laterProgress();
        if (laterLoaded[file.name] >= size - nextAhead) once();
      },
      function (more) {
        laterTotal += more;
      },
      once,
      titleDrawn,
    ).then(
      function (bytes) {
        laterProgress();
        arrived(file, bytes);
      },
      function (error) {
        console.warn('tobrix: ' + file.name + ' did not arrive (' + error.message + '); trying again in 3 s');
        setTimeout(function () {
          fetchLater(file, once);
        }, 3000);
      },
    );
  }
  // In the order they are wanted: the sounds of the title's taps and of the
  // game's lead-in (the cat's tail) and the play sheets, then the other
  // sounds (heard only once the game is under way), smallest first and so the
  // music last, none taking a share of the line from the sheets. The sheets go
  // one at a time, largest first, each at the line's full rate: each one's
  // decoding and check (200 to 400 ms for the largest here, one after another
  // on the page's thread) overlaps the next one's download instead of all of
  // them coming after the last byte, and the last is the small font. Two or
  // four at a time had the sheets ready 0.3 to 0.4 s later. The sounds go six at a time (a
  // browser's connections to one host): a small file takes a round trip more
  // than its bytes. Started as soon as the title's own data is in, not at its
  // first frame: the line would stand idle while the game launches (a page
  // from the service worker's cache starts them at its first frame).
  var early = ['cmm_click.mp3', 'game_tail.mp3'];
  var afterSheets = [];
  var laterStarted = false;
  function fetchLaterInTurn() {
    if (laterStarted) return;
    laterStarted = true;
    var isPicture = function (file) {
      return !!file.webp || /\.png$/.test(file.name);
    };
    var pictures = laterFiles.filter(isPicture).sort(function (a, b) {
      return sentSize(b) - sentSize(a) || a.name.localeCompare(b.name);
    });
    var sounds = laterFiles
      .filter(function (file) {
        return !isPicture(file);
      })
      .sort(function (a, b) {
        return a.size - b.size || a.name.localeCompare(b.name);
      });
    var inTurn = function (queue) {
      var file = queue.shift();
      if (file)
        fetchLater(file, function () {
          inTurn(queue);
        });
    };
    var rest = sounds.filter(function (file) {
      if (early.indexOf(file.name) < 0) return true;
      fetchLater(file, function () {});
      return false;
    });
    var soundsInTurn = function () {
      for (var i = 0; i < 6; ++i) inTurn(rest);
    };
    if (!pictures.length) return soundsInTurn();
    afterSheets.push(soundsInTurn);
    inTurn(pictures);
  }
  // --- The title's own pictures (its sheet and the fonts, listed in
  // later-files.js): asked for as the page starts, beside the code and
  // index.data, decoded by the browser as the play sheets are, and in the
  // file system before the game runs (a run dependency holds it until then).
  // The bar counts their bytes with index.data's.
  var frontFiles = window.tobrixFrontFiles || [];
  var frontLoaded = {};
  var frontTotal = frontFiles.reduce(function (sum, file) {
    return sum + (servedByWorker ? file.size : sentSize(file));
  }, 0);
  var dataBytes = { loaded: 0, total: 0 };
  function frontProgress() {
    if (!dataBytes.total || waitingShown) return;
    var loaded = dataBytes.loaded;
    for (var name in frontLoaded) loaded += frontLoaded[name];
    tobrix.loadingProgress(loaded, dataBytes.total + frontTotal);
  }
  tobrix.dataProgress = function (loaded, total) {
    dataBytes = { loaded: loaded, total: total };
    frontProgress();
  };
  function fetchFront(file) {
    return fetchPicture(file, frontLoaded, frontProgress, function (more) {
      frontTotal += more;
    }).catch(function (error) {
      console.warn('tobrix: ' + file.name + ' did not arrive (' + error.message + '); trying again in 3 s');
      return new Promise(function (done) {
        setTimeout(done, 3000);
      }).then(function () {
        return fetchFront(file);
      });
    });
  }
  var front = Promise.all(
    frontFiles.map(function (file) {
      return fetchFront(file).then(function (bytes) {
        return { name: file.name, bytes: bytes };
      });
    }),
  );
  tobrix.front = {
    // Before the game starts: it waits until the title's pictures are in place.
    place: function () {
      if (!frontFiles.length) return;
      Module.addRunDependency("tobrix: the title's pictures");
      front.then(function (files) {
        FS.mkdirTree(laterFolder);
        files.forEach(function (file) {
          FS.writeFile(laterFolder + file.name, file.bytes);
        });
        tobrix.frontPicturesMs = performance.now();
        Module.removeRunDependency("tobrix: the title's pictures");
        // Over the network the later files start now, the line free; from
        // the service worker's cache (a repeat visit) at the first frame,
        // taking nothing from the launch.
        if (!servedByWorker) fetchLaterInTurn();
      });
    },
  };

  tobrix.later = {
    isArriving: function (path) {
      return arriving[path] === true;
    },
    whenArrived: function (path, callback) {
      if (!arriving[path]) return callback();
      (waiters[path] = waiters[path] || []).push(callback);
    },
    // Before the game starts: the stand-ins.
    placeStandIns: function () {
      if (!laterFiles.length) return;
      FS.mkdirTree(laterFolder);
      for (var path in arriving) FS.writeFile(path, new Uint8Array(0));
    },
    // The loading screen over the game while it waits for the later files.
    showWaiting: function (waiting) {
      var loading = document.getElementById('tobrix-loading');
      if (!loading) return;
      waitingShown = waiting;
      loading.querySelector('.title').textContent = waiting ? 'Loading the game…' : 'Loading…';
      loading.hidden = !waiting;
      laterProgress();
    },
  };

  // --- Offline and updates: registered once the later download is in, so
  // that the worker's own downloads (answered from the browser's HTTP cache
  // where the server allows) do not slow the first visit's.
  tobrix.offline = 'serviceWorker' in navigator ? 'registering' : 'unsupported';
  function registerWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').then(
      function (registration) {
        tobrix.offline = 'registered';
        tobrix.serviceWorker = registration;
      },
      function (error) {
        tobrix.offline = 'failed';
        console.warn('tobrix: the page cannot be kept for offline play: ' + error.message);
      },
    );
  }
  // The build serving this page from the worker's cache (null when the network did).
  tobrix.servingBuild = function () {
    var worker = navigator.serviceWorker && navigator.serviceWorker.controller;
    if (!worker) return Promise.resolve(null);
    return new Promise(function (done) {
      navigator.serviceWorker.addEventListener('message', function answer(event) {
        if (!event.data || !event.data.build) return;
        navigator.serviceWorker.removeEventListener('message', answer);
        done(event.data.build);
      });
      worker.postMessage('build');
    });
  };

  // --- Fullscreen: asked for on the first touch of a phone's browser tab
  // (an installed app is full-screen already). Leaving it only re-fits the canvas.
  function askFullscreen() {
    tobrix.fullscreenAsked = false;
    if (!touchScreen.matches || installed.matches || navigator.standalone) return;
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request || document.fullscreenElement || document.webkitFullscreenElement) return;
    tobrix.fullscreenAsked = true;
    var lockUpright = function () {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('portrait').catch(function () {});
    };
    try {
      var asked = request.call(root, { navigationUI: 'hide' });
      if (asked && asked.then) asked.then(lockUpright, function () {});
    } catch (e) {
      // refused: the game plays in the tab as it is
    }
  }
  window.addEventListener(
    'pointerup',
    function firstTouch() {
      window.removeEventListener('pointerup', firstTouch, true);
      askFullscreen();
    },
    true,
  );

  // --- Held sideways: the notice, and the game waits.
  function gameReady() {
    return typeof Module !== 'undefined' && Module.calledRun && Module._tobrix_web_set_sideways;
  }
  function showSideways() {
    var notice = document.getElementById('tobrix-turn');
    if (notice) notice.hidden = !sideways.matches;
    tobrix.sideways = sideways.matches;
    if (gameReady()) Module._tobrix_web_set_sideways(sideways.matches ? 1 : 0);
  }
  onChange(sideways, showSideways);
  document.addEventListener('DOMContentLoaded', showSideways);
  document.addEventListener('tobrix-first-frame', function () {
    showSideways();
    fetchLaterInTurn(); // a page without pictures of its own to wait for starts here
    if (!laterFiles.length) registerWorker();
  });
})();
