// The page around the game, what makes it an app a player keeps on the
// phone: the service worker (offline play and clean updates), fullscreen on
// the first touch, the "turn your phone" notice while a phone is held
// sideways (the game waits meanwhile, as in the background), and the loading
// screen's progress. Every browser feature is tested before it is used.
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

  // --- Offline and updates: registered once the title is up, so that the
  // worker's own downloads do not slow the first visit's.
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
      });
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
  window.addEventListener('pointerup', function firstTouch() {
    window.removeEventListener('pointerup', firstTouch, true);
    askFullscreen();
  }, true);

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
    registerWorker();
  });
})();
