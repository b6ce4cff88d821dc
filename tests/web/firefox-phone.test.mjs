// Firefox as a phone's browser (a finger, no hovering pointer:
// firefox.mjs's phonePreferences): what an install asks for, fullscreen on
// the first touch and the sideways notice (app-cases.mjs has the tests;
// app.test.mjs runs them in Chromium). Firefox cannot emulate a phone's
// screen orientation here; the page tells sideways from the viewport's
// shape, which the tests set. Nor does it install web apps: the installed
// app's display-mode is tested in Chromium only.
import { installTests, phoneScreenTests } from './app-cases.mjs';
import { phonePreferences, serveAndLaunchFirefox } from './firefox.mjs';

const web = serveAndLaunchFirefox(phonePreferences);
installTests('Firefox', web);
phoneScreenTests('Firefox', () => web.open());
