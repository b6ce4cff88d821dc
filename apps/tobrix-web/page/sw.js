// The page's service worker. It keeps one build of the game (the page, its
// code, its data and its pictures) in a cache named by that build and serves
// the page from it, online or not. A new build is fetched in the background
// by the browser's own update check; it waits while a page of the running
// build is open and takes over on the next launch, so a page never gets files
// of two builds. Every file is checked against this build's digest before it
// is kept: a server caught half-way through an update fails the install
// (tried again on a later visit) instead of caching a mix.
//
// The build (the digest of all the files) and the file list are written in
// at build time (StampServiceWorker.cmake).
'use strict';

const BUILD = '@TOBRIX_BUILD@';
const FILES = @TOBRIX_FILES@;  // path -> SHA-256 (hex) of this build's file
const CACHE = 'tobrix-' + BUILD;
const PAGE = 'index.html';

async function digestOf(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

async function fetchChecked(path) {
  const response = await fetch(new Request(path, { cache: 'no-store' }));
  if (!response.ok) throw new Error(`tobrix service worker: ${path}: HTTP ${response.status}`);
  const bytes = await response.clone().arrayBuffer();
  if ((await digestOf(bytes)) !== FILES[path]) throw new Error(`tobrix service worker: ${path} is not of build ${BUILD}`);
  return response;
}

async function fillCache() {
  const responses = await Promise.all(Object.keys(FILES).map(fetchChecked));
  const cache = await caches.open(CACHE);
  try {
    await Promise.all(Object.keys(FILES).map((path, i) => cache.put(path, responses[i])));
  } catch (error) {
    await caches.delete(CACHE);  // a cache short of a file is never used
    throw error;
  }
}

async function dropOtherBuilds() {
  for (const name of await caches.keys()) {
    if (name.startsWith('tobrix-') && name !== CACHE) await caches.delete(name);
  }
}

// The page's navigations (the start URL, or index.html itself) get the cached page.
function cachedPath(request) {
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return null;
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return null;
  const path = url.pathname.substring(scope.pathname.length);
  if (request.mode === 'navigate' && (path === '' || path === PAGE)) return PAGE;
  return Object.prototype.hasOwnProperty.call(FILES, path) ? path : null;
}

async function respond(request, path) {
  const cache = await caches.open(CACHE);
  const hit = await cache.match(path);
  return hit || fetch(request);  // a cache the browser cleared: the network, as without a worker
}

self.addEventListener('install', (event) => event.waitUntil(fillCache()));
self.addEventListener('activate', (event) => event.waitUntil(dropOtherBuilds()));
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const path = cachedPath(event.request);
  if (path) event.respondWith(respond(event.request, path));
});
// The page asks which build serves it (tests, and the curious).
self.addEventListener('message', (event) => {
  if (event.data === 'build' && event.source) event.source.postMessage({ build: BUILD });
});
