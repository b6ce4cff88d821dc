// Firefox on a desktop (a mouse): a lost WebGL context, the page menu, and a
// window left as it is (context-cases.mjs and app-cases.mjs have the tests;
// context.test.mjs and app.test.mjs run them in Chromium).
import { desktopScreenTests } from './app-cases.mjs';
import { contextLossTests } from './context-cases.mjs';
import { serveAndLaunchFirefox } from './firefox.mjs';

const web = serveAndLaunchFirefox();
contextLossTests('Firefox', () => web.open());
desktopScreenTests('Firefox', () => web.open());
