// The page's leaderboard, on the board server that serves the page
// (tobrix-board --page): before each game a ticket, whose seed the next game
// plays (tobrix.setNextGameSeed); at a game over that changed the mode's best
// or the total, the game's recording (tobrix.recording()), which the board
// replays before it takes the score. A game played without a ticket (the
// board unreachable) stays local. A page served by anything but its board
// (which sets the cookie tobrix-board=1) asks the board nothing.
// RANKING opens the three boards over the game, the player's line marked.
//
// The player's secret and shown name live in localStorage beside the saves
// ("tobrix-board"); the name keeps to the board's own rule, which the game's
// code gives the page (tobrix.boardNameProblem). The game reaches this file
// through two calls of its host services: tobrix.board.rankData(id, score)
// after every game over and tobrix.board.show() for RANKING. Requests go to
// /api/, which the service worker never caches.
(function () {
  'use strict';
  var tobrix = (window.tobrix = window.tobrix || {});
  var API = 'api/v1/';
  var KEY = 'tobrix-board';
  var BOARDS = [
    ['endless', 'Endless'],
    ['short', 'Short'],
    ['total', 'Total'],
  ];

  var board = (tobrix.board = {
    ticket: null, // { ticket, seed } taken for the next game, its seed armed
    playing: null, // the ticket of the game in progress, once it began from its seed
    sent: [], // answers to games sent: { status, body } (tests read them)
    reachable: null, // null until the first ticket was asked for
    present: null, // whether the page came from its board; null until known
  });

  // Why the board would refuse `name` ("" when it would show it), by the
  // board's own rule in the game's code; null before the game's code runs.
  // The name goes as UTF-8 with a lone surrogate kept as its own three bytes
  // (which the rule refuses), never mended into another character; its first
  // 17 characters tell whether it is shown.
  tobrix.boardNameProblem = function (name) {
    var bytes = [];
    for (var at = 0, count = 0; at < name.length && count < 17; ++count) {
      var code = name.codePointAt(at);
      at += code > 0xffff ? 2 : 1;
      if (code < 0x80) bytes.push(code);
      else if (code < 0x800) bytes.push(0xc0 | (code >> 6), 0x80 | (code & 0x3f));
      else if (code < 0x10000) bytes.push(0xe0 | (code >> 12), 0x80 | ((code >> 6) & 0x3f), 0x80 | (code & 0x3f));
      else
        bytes.push(
          0xf0 | (code >> 18),
          0x80 | ((code >> 12) & 0x3f),
          0x80 | ((code >> 6) & 0x3f),
          0x80 | (code & 0x3f),
        );
    }
    try {
      return Module.ccall('tobrix_web_board_name_problem', 'string', ['array', 'number'], [bytes, bytes.length]);
    } catch (e) {
      return null;
    }
  };

  function identity() {
    var stored = {};
    try {
      stored = JSON.parse(localStorage.getItem(KEY) || '{}') || {};
    } catch (e) {
      stored = {};
    }
    var made = false;
    if (typeof stored.player !== 'string' || !/^[0-9a-f]{32}$/.test(stored.player)) {
      var bytes = new Uint8Array(16);
      crypto.getRandomValues(bytes);
      stored.player = Array.prototype.map
        .call(bytes, function (b) {
          return (b + 256).toString(16).slice(1);
        })
        .join('');
      made = true;
    }
    var kept = typeof stored.name === 'string' ? stored.name : '';
    var problem = kept ? tobrix.boardNameProblem(kept) : 'no name kept';
    if (problem) {
      // A kept name the board would refuse (edited by hand, or kept by an older page) is never sent.
      if (kept) console.warn('board: the kept name cannot be shown (' + problem + '); a new one is made');
      // Its own random digits: the shown name must tell nothing of the secret.
      var suffix = new Uint8Array(2);
      crypto.getRandomValues(suffix);
      stored.name =
        'Cat thief ' +
        Array.prototype.map
          .call(suffix, function (b) {
            return (b + 256).toString(16).slice(1);
          })
          .join('');
      made = true;
    }
    if (!stored.sent) stored.sent = {};
    if (made) keep(stored); // the same player from now on
    return stored;
  }
  function keep(stored) {
    try {
      localStorage.setItem(KEY, JSON.stringify(stored));
    } catch (e) {
      console.warn("board: the player's name could not be kept: " + e);
    }
  }
  board.identity = identity;

  function request(method, path, body) {
    return fetch(API + path, {
      method: method,
      cache: 'no-store',
      headers: body ? { 'Content-Type': 'application/json' } : {},
      body: body ? JSON.stringify(body) : method === 'POST' ? '' : undefined,
    }).then(function (response) {
      return response.text().then(function (text) {
        var parsed = null;
        try {
          parsed = JSON.parse(text);
        } catch (e) {
          parsed = null;
        }
        return { status: response.status, body: parsed };
      });
    });
  }

  // The seed handed to the game, once the game runs (the first ticket may come before it).
  function arm(seed, tries) {
    try {
      tobrix.setNextGameSeed(seed);
      board.armed = seed;
    } catch (e) {
      if (tries < 120)
        setTimeout(function () {
          arm(seed, tries + 1);
        }, 250);
    }
  }

  // A ticket for the next game; its seed armed in the game.
  board.takeTicket = function () {
    if (!board.present) return Promise.resolve(null);
    if (board.ticket || board.taking) return board.taking || Promise.resolve(board.ticket);
    board.taking = request('POST', 'tickets')
      .then(function (answer) {
        board.reachable = answer.status === 201;
        if (answer.status !== 201 || !answer.body) return null;
        board.ticket = { ticket: answer.body.ticket, seed: answer.body.seed };
        arm(board.ticket.seed, 0);
        return board.ticket;
      })
      .catch(function () {
        board.reachable = false;
        return null;
      })
      .then(function (ticket) {
        board.taking = null;
        return ticket;
      });
    return board.taking;
  };

  // A game begun from the armed ticket's seed is the ticket's, and the next
  // game gets a ticket of its own at once (a game that ends with nothing to
  // send, a score of 0, leaves no ticket behind). The game tells the page as
  // each game scene begins (the event "tobrix-game-began": mode, seed, skipped).
  board.gameBegan = function (began) {
    if (board.ticket && began.seed === board.ticket.seed && began.skipped === 0) {
      board.playing = board.ticket;
      board.ticket = null;
      board.takeTicket();
    }
  };
  document.addEventListener('tobrix-game-began', function (event) {
    board.gameBegan(event.detail);
  });

  // "game MODE SEED SKIPPED": how the recorded game began.
  function beginning(recording) {
    var line = /^game (endless|short) (\d+) (\d+)$/m.exec(recording || '');
    return line ? { mode: line[1], seed: Number(line[2]), skipped: Number(line[3]) } : null;
  }

  // After every game over, once per board: the mode's best, then the total.
  board.rankData = function (id, score) {
    if (!board.present) return;
    var stored = identity();
    var changed = stored.sent[id] !== score;
    stored.sent[id] = score;
    keep(stored);
    if (/\.totalScore$/.test(id)) {
      if (changed || board.pendingBest) board.sendGame();
      board.pendingBest = false;
    } else {
      board.pendingBest = changed;
    }
  };

  board.sendGame = function () {
    var recording = tobrix.recording ? tobrix.recording() : '';
    var began = beginning(recording);
    var state = tobrix.state ? tobrix.state() : {};
    var game = state.game || {};
    function itsTicket(ticket) {
      return ticket && began && began.seed === ticket.seed && began.skipped === 0;
    }
    // The game's ticket, taken as it began.
    var ticket = itsTicket(board.playing) ? board.playing : null;
    board.playing = null;
    var next = board.takeTicket();
    if (!ticket) {
      console.log('board: this game was played without a ticket; it stays local');
      return next;
    }
    var stored = identity();
    return request('POST', 'games', {
      ticket: ticket.ticket,
      player: stored.player,
      name: stored.name,
      mode: began.mode,
      score: Number(game.score) || 0,
      replay: recording,
    })
      .then(function (answer) {
        board.sent.push(answer);
        console.log('board: game ' + (answer.status === 201 ? 'accepted' : 'refused: ' + (answer.body || {}).error));
      })
      .catch(function (e) {
        board.sent.push({ status: 0, body: { error: String(e) } });
        console.log('board: the game could not be sent: ' + e);
      });
  };

  // --- The ranking view: the three boards over the game.
  function element(tag, className, text) {
    var node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text; // names are text, never markup
    return node;
  }

  function view() {
    var existing = document.getElementById('tobrix-ranking');
    if (existing) return existing;
    var root = element('div');
    root.id = 'tobrix-ranking';
    root.setAttribute('role', 'dialog');
    root.setAttribute('aria-label', 'Ranking');
    var panel = element('div', 'panel');
    panel.appendChild(element('h2', 'tobrix-font', 'RANKING'));
    var tabs = element('div', 'tabs');
    BOARDS.forEach(function (pair) {
      var tab = element('button', 'tobrix-font', pair[1]);
      tab.dataset.board = pair[0];
      tab.addEventListener('click', function () {
        board.showBoard(pair[0]);
      });
      tabs.appendChild(tab);
    });
    panel.appendChild(tabs);
    panel.appendChild(element('p', 'status'));
    panel.appendChild(element('ol', 'entries'));
    var you = element('label', 'you');
    you.appendChild(element('span', '', 'Your name '));
    var name = element('input');
    name.maxLength = 64; // room for 16 characters of two UTF-16 units each; cut below by whole characters
    name.addEventListener('change', function () {
      var stored = identity();
      var chosen = Array.from(name.value.trim()).slice(0, 16).join('');
      var problem = tobrix.boardNameProblem(chosen);
      if (problem === '') {
        stored.name = chosen;
        keep(stored);
      } else {
        root.querySelector('.status').textContent =
          'That name cannot be shown: ' +
          (problem || 'the game has not loaded yet') +
          '. Your name stays ' +
          stored.name +
          '.';
      }
      name.value = stored.name;
    });
    you.appendChild(name);
    panel.appendChild(you);
    var close = element('button', 'close tobrix-font', 'Back');
    close.addEventListener('click', board.hide);
    panel.appendChild(close);
    root.appendChild(panel);
    document.body.appendChild(root);
    return root;
  }

  board.showBoard = function (which) {
    var root = view();
    if (!board.present) {
      root.querySelector('.status').textContent = 'This page has no leaderboard: your scores are kept on this device.';
      root.dataset.shown = which;
      return Promise.resolve();
    }
    root.querySelectorAll('.tabs button').forEach(function (tab) {
      tab.classList.toggle('chosen', tab.dataset.board === which);
    });
    var status = root.querySelector('.status');
    var list = root.querySelector('.entries');
    status.textContent = 'Loading…';
    list.textContent = '';
    var stored = identity();
    return request('GET', 'boards/' + which + '?limit=100&player=' + encodeURIComponent(stored.player))
      .then(function (answer) {
        if (answer.status !== 200 || !answer.body) throw new Error('status ' + answer.status);
        var entries = answer.body.entries || [];
        var you = answer.body.you;
        status.textContent = entries.length ? '' : 'No scores yet: be the first.';
        entries.forEach(function (entry) {
          var line = element('li', you && entry.rank === you.rank && entry.name === you.name ? 'mine' : '');
          line.appendChild(element('span', 'rank', String(entry.rank)));
          line.appendChild(element('span', 'name', entry.name));
          line.appendChild(element('span', 'score', String(entry.score)));
          list.appendChild(line);
        });
        if (
          you &&
          !entries.some(function (e) {
            return e.rank === you.rank && e.name === you.name;
          })
        ) {
          var mine = element('li', 'mine');
          mine.appendChild(element('span', 'rank', String(you.rank)));
          mine.appendChild(element('span', 'name', you.name));
          mine.appendChild(element('span', 'score', String(you.score)));
          list.appendChild(mine);
        }
        root.dataset.shown = which;
      })
      .catch(function () {
        status.textContent = 'The leaderboard cannot be reached right now. Your scores are kept on this device.';
        root.dataset.shown = which;
      });
  };

  board.show = function () {
    var root = view();
    root.hidden = false;
    root.querySelector('input').value = identity().name;
    return board.showBoard('endless');
  };
  board.hide = function () {
    var root = document.getElementById('tobrix-ranking');
    if (root) root.hidden = true;
  };

  // The first ticket as the page starts, and the ranking straight away for #ranking
  // (the desktop player opens the board's page so).
  window.addEventListener('load', function () {
    board.present = /(^|;\s*)tobrix-board=1(;|$)/.test(document.cookie);
    if (board.present) board.takeTicket();
    if (location.hash === '#ranking') board.show();
  });
})();
