// The page side of the web platform (see WebPage.h), linked with --js-library.
// What tests may look at is on window.tobrix (state, audio, frame times).

mergeInto(LibraryManager.library, {
  $TobrixPage: {
    canvas: function () {
      return document.getElementById('canvas');
    },
    page: function () {
      return (window.tobrix = window.tobrix || {});
    },
    // 2 when a tab opened (the game's page keeps no handle on it), 0 when blocked.
    openTab: function (url) {
      var tab = window.open(url, '_blank');
      if (!tab) return 0;
      tab.opener = null;
      return 2;
    },
    // A small dialog over the game; `buttons` are [label, onClick] pairs.
    dialog: function (title, text, buttons) {
      var old = document.getElementById('tobrix-dialog');
      if (old) old.remove();
      var box = document.createElement('div');
      box.id = 'tobrix-dialog';
      box.setAttribute('role', 'dialog');
      var body = document.createElement('div');
      body.className = 'tobrix-dialog-body';
      if (title) {
        var heading = document.createElement('p');
        heading.className = 'tobrix-dialog-title';
        heading.textContent = title;
        body.appendChild(heading);
      }
      var message = document.createElement('p');
      message.textContent = text;
      body.appendChild(message);
      buttons.forEach(function (button) {
        var element = document.createElement('button');
        element.textContent = button[0];
        element.addEventListener('click', function () {
          box.remove();
          button[1]();
        });
        body.appendChild(element);
      });
      box.appendChild(body);
      document.body.appendChild(box);
      var first = box.querySelector('button');
      if (first) first.focus();
    },
  },

  tobrix_page_fit_canvas__deps: ['$TobrixPage'],
  tobrix_page_fit_canvas: function (designWidth, designHeight, outWidth, outHeight) {
    var canvas = TobrixPage.canvas();
    var ratio = window.devicePixelRatio || 1;
    var scale = Math.min(window.innerWidth / designWidth, window.innerHeight / designHeight);
    // Whole device pixels, the box's shape kept within a pixel.
    var width = Math.max(1, Math.floor(designWidth * scale * ratio));
    var height = Math.max(1, Math.floor(designHeight * scale * ratio));
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    canvas.style.width = width / ratio + 'px';
    canvas.style.height = height / ratio + 'px';
    HEAP32[outWidth >> 2] = width;
    HEAP32[outHeight >> 2] = height;
  },

  tobrix_page_no_webgl__deps: ['$TobrixPage'],
  tobrix_page_no_webgl: function (why) {
    if (window.tobrixShowProblem) window.tobrixShowProblem(UTF8ToString(why));
  },

  tobrix_page_stopped: function () {
    return ABORT ? 1 : 0;
  },

  tobrix_page_first_frame__deps: ['$TobrixPage'],
  tobrix_page_first_frame: function () {
    var page = TobrixPage.page();
    page.firstFrameMs = performance.now();
    var loading = document.getElementById('tobrix-loading');
    if (loading) loading.hidden = true;
    document.dispatchEvent(new Event('tobrix-first-frame'));
  },

  tobrix_page_closed__deps: ['$TobrixPage'],
  tobrix_page_closed: function () {
    TobrixPage.page().closed = true;
    TobrixPage.dialog('', 'tobrix has ended.', [
      [
        'Play again',
        function () {
          location.reload();
        },
      ],
    ]);
  },

  // A lost context normally comes back within a moment; past this the page
  // tells the player, and takes the notice down if it comes back later.
  tobrix_page_context_lost__deps: ['$TobrixPage'],
  tobrix_page_context_lost: function () {
    var page = TobrixPage.page();
    page.contextLost = true;
    page.contextLosses = (page.contextLosses || 0) + 1;
    clearTimeout(TobrixPage.contextTimer);
    TobrixPage.contextTimer = setTimeout(function () {
      if (document.getElementById('tobrix-context-lost')) return;
      var notice = document.createElement('div');
      notice.id = 'tobrix-context-lost';
      notice.setAttribute('role', 'alert');
      notice.style.cssText =
        'position: fixed; inset: 0; display: flex; flex-direction: column; ' +
        'align-items: center; justify-content: center; padding: 2em; text-align: center; ' +
        'background: rgba(0, 0, 0, 0.85); color: #eee;';
      var text = document.createElement('p');
      text.textContent =
        "The browser has taken the game's drawing away and not given it back yet. " +
        'The game is paused where it was. Reloading the page starts tobrix again; your scores are kept.';
      var reload = document.createElement('button');
      reload.textContent = 'Reload';
      reload.addEventListener('click', function () {
        location.reload();
      });
      notice.appendChild(text);
      notice.appendChild(reload);
      document.body.appendChild(notice);
    }, 3000);
  },

  tobrix_page_context_restored__deps: ['$TobrixPage'],
  tobrix_page_context_restored: function () {
    var page = TobrixPage.page();
    page.contextLost = false;
    clearTimeout(TobrixPage.contextTimer);
    var notice = document.getElementById('tobrix-context-lost');
    if (notice) notice.remove();
  },

  // The later download is the page's (app.js, window.tobrix.later): without
  // one every file came with the first.
  tobrix_page_file_arriving: function (path) {
    var later = window.tobrix && window.tobrix.later;
    return later && later.isArriving(UTF8ToString(path)) ? 1 : 0;
  },

  tobrix_page_waiting_for_data: function (waiting) {
    var later = window.tobrix && window.tobrix.later;
    if (later) later.showWaiting(!!waiting);
  },

  tobrix_page_message__deps: ['$TobrixPage'],
  tobrix_page_message: function (title, text) {
    TobrixPage.dialog(UTF8ToString(title), UTF8ToString(text), [['OK', function () {}]]);
  },

  tobrix_page_ask_quit__deps: ['$TobrixPage'],
  tobrix_page_ask_quit: function (question, stay, quit) {
    TobrixPage.dialog('', UTF8ToString(question), [
      [
        UTF8ToString(stay),
        function () {
          Module['_tobrix_web_quit_answered'](0);
        },
      ],
      [
        UTF8ToString(quit),
        function () {
          Module['_tobrix_web_quit_answered'](1);
        },
      ],
    ]);
  },

  // localStorage.setItem replaces the whole value at once, so a reader finds
  // the old text or the new one, and it is written before the call returns:
  // a save just before the tab closes is kept.
  tobrix_page_restore_file: function (key, path) {
    try {
      var text = window.localStorage.getItem(UTF8ToString(key));
      if (text === null) return 0;
      FS.writeFile(UTF8ToString(path), text);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // Emscripten's FS.rename leaves the file it replaces in the file system's
  // name table, and the file's bytes with it: every save of the settings
  // (written beside, then renamed over the old file) kept the old one for
  // good. The replaced file is dropped from the table, as unlink drops it.
  tobrix_page_mend_rename__deps: ['$FS'],
  tobrix_page_mend_rename: function () {
    var rename = FS.rename;
    FS.rename = function (oldPath, newPath) {
      var moved = null,
        replaced = null;
      try {
        moved = FS.lookupPath(oldPath).node;
        replaced = FS.lookupPath(newPath).node;
      } catch (e) {
        // nothing there to replace (or no source: rename says so)
      }
      rename(oldPath, newPath);
      if (replaced && replaced !== moved && FS.isFile(replaced.mode)) FS.destroyNode(replaced);
    };
  },

  // A log line, as flat strings (stdout builds each a character at a time),
  // one a line as stdout prints them.
  tobrix_page_log: function (line) {
    UTF8ToString(line)
      .split('\n')
      .forEach(function (text) {
        out(text);
      });
  },

  tobrix_page_keep_file: function (key, path) {
    try {
      window.localStorage.setItem(UTF8ToString(key), FS.readFile(UTF8ToString(path), { encoding: 'utf8' }));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  tobrix_page_share__deps: ['$TobrixPage'],
  tobrix_page_share: function (text, url) {
    var message = UTF8ToString(text);
    if (navigator.share) {
      navigator.share({ text: message }).catch(function () {});
      return 1;
    }
    return TobrixPage.openTab(UTF8ToString(url) + encodeURIComponent(message));
  },

  tobrix_page_open__deps: ['$TobrixPage'],
  tobrix_page_open: function (url) {
    return TobrixPage.openTab(UTF8ToString(url));
  },

  // The page's leaderboard (page/board.js), after the frame that asked: 1 when the page has one.
  tobrix_page_board_rank_data: function (id, score) {
    var board = window.tobrix && window.tobrix.board;
    if (!board) return 0;
    var which = UTF8ToString(id),
      value = Number(UTF8ToString(score));
    setTimeout(function () {
      board.rankData(which, value);
    }, 0);
    return 1;
  },
  tobrix_page_board_show: function () {
    var board = window.tobrix && window.tobrix.board;
    if (!board) return 0;
    setTimeout(function () {
      board.show();
    }, 0);
    return 1;
  },

  // --- Web Audio ---------------------------------------------------------------
  $TobrixAudio__deps: ['$TobrixPage'],
  $TobrixAudio: {
    context: null,
    effects: null, // gain node of the effects volume
    buffers: {}, // path -> AudioBuffer, once decoded
    pending: {}, // path -> decode promise
    deferred: {}, // path -> true while its file is still arriving
    loops: {}, // path -> [loopStart, loopEnd] seconds, the music's sound without padding
    music: null, // { path, loop, source, startedAt, offset, paused }
    gesture: false, // a touch, click or key has let audio start
    decoded: 0,
    failed: [],
    played: [], // { name, at } of effects that reached the speakers' graph (tests)
    init: function () {
      if (TobrixAudio.context) return TobrixAudio.context;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      TobrixAudio.context = new Context();
      TobrixAudio.effects = TobrixAudio.context.createGain();
      TobrixAudio.effects.connect(TobrixAudio.context.destination);
      var unlock = function () {
        TobrixAudio.gesture = true;
        TobrixAudio.context.resume().then(function () {
          TobrixAudio.startWaitingMusic();
        });
        ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
          window.removeEventListener(type, unlock, true);
        });
      };
      ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
        window.addEventListener(type, unlock, true);
      });
      TobrixPage.page().audio = TobrixAudio;
      return TobrixAudio.context;
    },
    name: function (path) {
      return path.substring(path.lastIndexOf('/') + 1);
    },
    // Encoder delay and padding from an MP3's LAME tag, in samples; null without one.
    padding: function (bytes) {
      for (var i = 0; i + 4 < Math.min(bytes.length, 4096); ++i) {
        var tag = String.fromCharCode(bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]);
        if (tag !== 'Xing' && tag !== 'Info') continue;
        var flags = bytes[i + 7],
          at = i + 8,
          frames = 0;
        if (flags & 1) {
          frames = (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
          at += 4;
        }
        if (flags & 2) at += 4;
        if (flags & 4) at += 100;
        if (flags & 8) at += 4;
        at += 21; // the LAME tag's version string and fields before the delays
        if (at + 3 > bytes.length) return null;
        var delay = (bytes[at] << 4) | (bytes[at + 1] >> 4);
        var pad = ((bytes[at + 1] & 15) << 8) | bytes[at + 2];
        return { frames: frames, delay: delay + 529, pad: Math.max(0, pad - 529) }; // + the decoder's own delay
      }
      return null;
    },
    load: function (path) {
      var context = TobrixAudio.init();
      if (!context || TobrixAudio.buffers[path] || TobrixAudio.pending[path]) return;
      var later = window.tobrix && window.tobrix.later;
      if (later && later.isArriving(path)) {
        // loaded when its file is there
        if (!TobrixAudio.deferred[path])
          later.whenArrived(path, function () {
            TobrixAudio.load(path);
          });
        TobrixAudio.deferred[path] = true;
        return;
      }
      delete TobrixAudio.deferred[path];
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        err('WebAudio: cannot read ' + path);
        return;
      }
      var padding = TobrixAudio.padding(bytes);
      var copy = bytes.slice().buffer;
      TobrixAudio.pending[path] = context.decodeAudioData(copy).then(
        function (buffer) {
          TobrixAudio.buffers[path] = buffer;
          delete TobrixAudio.pending[path];
          TobrixAudio.decoded++;
          var start = 0,
            end = buffer.duration;
          if (padding && padding.frames) {
            var total = padding.frames * 1152;
            // A decoder that kept the padding gives every frame's samples.
            if (Math.abs(buffer.length - total) < 1152) {
              start = padding.delay / buffer.sampleRate;
              end = (total - padding.pad) / buffer.sampleRate;
            }
          }
          TobrixAudio.loops[path] = [start, end];
          TobrixAudio.startWaitingMusic();
        },
        function () {
          delete TobrixAudio.pending[path];
          TobrixAudio.failed.push(TobrixAudio.name(path));
          err('WebAudio: cannot decode ' + path);
        },
      );
    },
    running: function () {
      return TobrixAudio.context && TobrixAudio.gesture;
    },
    startMusic: function () {
      var music = TobrixAudio.music,
        buffer = TobrixAudio.buffers[music.path];
      var context = TobrixAudio.context,
        loop = TobrixAudio.loops[music.path];
      var source = context.createBufferSource();
      source.buffer = buffer;
      source.loop = music.loop;
      source.loopStart = loop[0];
      source.loopEnd = loop[1];
      source.connect(context.destination);
      source.start(0, loop[0] + music.offset);
      music.source = source;
      music.startedAt = context.currentTime - music.offset;
    },
    startWaitingMusic: function () {
      var music = TobrixAudio.music;
      if (music && !music.source && !music.paused && TobrixAudio.running() && TobrixAudio.buffers[music.path])
        TobrixAudio.startMusic();
    },
    stopMusicSource: function () {
      var music = TobrixAudio.music;
      if (!music || !music.source) return;
      var loop = TobrixAudio.loops[music.path],
        length = loop[1] - loop[0];
      var played = TobrixAudio.context.currentTime - music.startedAt;
      music.offset = music.loop && length > 0 ? played % length : Math.min(played, length);
      music.source.stop();
      music.source.disconnect();
      music.source = null;
    },
  },

  tobrix_audio_preload__deps: ['$TobrixAudio'],
  tobrix_audio_preload: function (path) {
    TobrixAudio.load(UTF8ToString(path));
  },

  tobrix_audio_unload__deps: ['$TobrixAudio'],
  tobrix_audio_unload: function (path) {
    var name = UTF8ToString(path);
    if (TobrixAudio.music && TobrixAudio.music.path === name) return;
    delete TobrixAudio.buffers[name];
  },

  tobrix_audio_play_effect__deps: ['$TobrixAudio'],
  tobrix_audio_play_effect: function (path, loop) {
    var name = UTF8ToString(path),
      buffer = TobrixAudio.buffers[name];
    if (!TobrixAudio.running()) return; // before the first gesture: dropped
    if (!buffer) {
      TobrixAudio.load(name);
      return;
    }
    var source = TobrixAudio.context.createBufferSource();
    source.buffer = buffer;
    source.loop = !!loop;
    source.connect(TobrixAudio.effects);
    source.start();
    TobrixAudio.played.push({ name: TobrixAudio.name(name), at: performance.now() });
    if (TobrixAudio.played.length > 200) TobrixAudio.played.shift();
  },

  tobrix_audio_effects_volume__deps: ['$TobrixAudio'],
  tobrix_audio_effects_volume: function (volume) {
    if (TobrixAudio.init()) TobrixAudio.effects.gain.value = volume;
  },

  tobrix_audio_music_play__deps: ['$TobrixAudio'],
  tobrix_audio_music_play: function (path, loop) {
    if (!TobrixAudio.init()) return;
    TobrixAudio.stopMusicSource();
    var name = UTF8ToString(path);
    TobrixAudio.music = { path: name, loop: !!loop, source: null, startedAt: 0, offset: 0, paused: false };
    TobrixAudio.load(name);
    TobrixAudio.startWaitingMusic();
  },

  tobrix_audio_music_stop__deps: ['$TobrixAudio'],
  tobrix_audio_music_stop: function (release) {
    var music = TobrixAudio.music;
    if (!music) return;
    TobrixAudio.stopMusicSource();
    if (release) delete TobrixAudio.buffers[music.path];
    TobrixAudio.music = null;
  },

  tobrix_audio_music_pause__deps: ['$TobrixAudio'],
  tobrix_audio_music_pause: function () {
    if (!TobrixAudio.music) return;
    TobrixAudio.stopMusicSource();
    TobrixAudio.music.paused = true;
  },

  tobrix_audio_music_resume__deps: ['$TobrixAudio'],
  tobrix_audio_music_resume: function () {
    if (!TobrixAudio.music) return;
    TobrixAudio.music.paused = false;
    TobrixAudio.startWaitingMusic();
  },
});
