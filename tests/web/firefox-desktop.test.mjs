// Firefox on a desktop (a mouse): a lost WebGL context, the page menu, a
// window left as it is, the name shown on the leaderboard and the frame clock
// on a busy page (context-cases.mjs, app-cases.mjs, board-cases.mjs and
// clock-cases.mjs have the tests; context.test.mjs, app.test.mjs,
// board.test.mjs and recording.test.mjs run them in Chromium).
import { desktopScreenTests } from './app-cases.mjs';
import { boardNameTests } from './board-cases.mjs';
import { frameClockTests } from './clock-cases.mjs';
import { contextLossTests } from './context-cases.mjs';
import { serveAndLaunchFirefox } from './firefox.mjs';

const web = serveAndLaunchFirefox();
contextLossTests('Firefox', () => web.open());
desktopScreenTests('Firefox', () => web.open());
boardNameTests('Firefox', (url) => web.firefox.openGame(url));
frameClockTests('Firefox', () => web.open());
