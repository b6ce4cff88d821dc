// Firefox on a desktop (a mouse): a lost WebGL context, the page menu, a
// window left as it is and the name shown on the leaderboard (context-cases.mjs,
// app-cases.mjs and board-cases.mjs have the tests; context.test.mjs,
// app.test.mjs and board.test.mjs run them in Chromium).
import { desktopScreenTests } from './app-cases.mjs';
import { boardNameTests } from './board-cases.mjs';
import { contextLossTests } from './context-cases.mjs';
import { serveAndLaunchFirefox } from './firefox.mjs';

const web = serveAndLaunchFirefox();
contextLossTests('Firefox', () => web.open());
desktopScreenTests('Firefox', () => web.open());
boardNameTests('Firefox', (url) => web.firefox.openGame(url));
