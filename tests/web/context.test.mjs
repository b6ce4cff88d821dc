// A lost WebGL context and the page menu in Chromium (context-cases.mjs has
// the tests; firefox-desktop.test.mjs runs them in Firefox).
import { contextLossTests } from './context-cases.mjs';
import { serveAndLaunch } from './helpers.mjs';

const web = serveAndLaunch();
contextLossTests('Chromium', () => web.open());
