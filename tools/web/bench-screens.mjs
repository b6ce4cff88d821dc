// The frames of the how-to to game screen change in the browser (a benchmark,
// not a test): three new players each tap from the title through the mode
// select and the how-to, the play sheets in (on the machine's own network),
// and press the how-to's start; the C++ time of every frame from that press
// to a second after it (the director's main loop: update, draw list, WebGL
// calls), its worst beside the goal at 120 Hz.
//
//   node tools/web/bench-screens.mjs    (after tools/web.sh build; tools/web.sh bench runs it)
import { buttons, launchBrowser, openGame, servePage } from '../../tests/web/helpers.mjs';

const goalMs = 1000 / 120;
const server = await servePage();
const browser = await launchBrowser();
try {
  const worst = [];
  for (let player = 0; player < 3; ++player) {
    const context = await browser.newContext();
    const game = await openGame(context, server.url);
    await game.page.setViewportSize({ width: 640, height: 960 }); // the desktop window's frame
    await game.waitForState('the title', (s) => s.scene === 'title');
    await game.page.waitForFunction(() => window.tobrix.laterArrivedMs > 0);
    await game.tap(buttons.titleStart);
    await game.waitForState('the mode select', (s) => s.scene === 'mode');
    await game.tap(buttons.modeEndless);
    await game.waitForState('the how-to screen', (s) => s.scene === 'howto');
    await game.frames(60);
    const before = await game.page.evaluate(() => window.tobrix.frameCount());
    await game.tap(buttons.howtoStart);
    await game.frames(60);
    const { count, times } = await game.page.evaluate(() => ({
      count: window.tobrix.frameCount(),
      times: window.tobrix.frameTimes(),
    }));
    const change = times.slice(-(count - before));
    const most = Math.max(...change);
    worst.push(most);
    console.log(
      `how-to -> game in the browser, player ${player + 1}: worst frame ${most.toFixed(1)} ms ` +
        `(frame ${change.indexOf(most)} after the press), the first: ${change
          .slice(0, 8)
          .map((t) => t.toFixed(1))
          .join(' ')} ms`,
    );
    await context.close();
  }
  console.log(
    `how-to -> game in the browser: worst C++ frame ${Math.min(...worst).toFixed(1)} to ` +
      `${Math.max(...worst).toFixed(1)} ms over 3 players (goal at 120 Hz: ${goalMs.toFixed(2)} ms)`,
  );
} finally {
  await browser.close();
  await server.close();
}
