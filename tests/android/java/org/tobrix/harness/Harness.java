package org.tobrix.harness;

import org.tobrix.engine.EngineHelper;
import org.tobrix.engine.TobrixRenderer;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

/**
 * Drives libtobrix.so on a real Java virtual machine the way an Android host
 * does: load the library, hand it the folders, create the surface, step fixed
 * frames of 1/60 s and touch the screen in surface pixels. What the game asks
 * of the host arrives in the recording host classes and is checked here.
 *
 *   java -Xcheck:jni -Djava.library.path=DIR -cp CLASSES org.tobrix.harness.Harness
 *        full|lacking|relaunch|context LIBRARY RESOURCES_DIR [DATA_DIR]
 *
 * "full" plays the library built for the game's host class from the title
 * through a short game to its result, restarts and plays a second one;
 * "lacking" runs the variant library whose host class has no showMyBanner (nor
 * the five services the game never calls) and whose dialog throws, through a
 * short game as well; "relaunch" starts the library again on the data folder
 * a "full" run left and checks that the saved records were read back;
 * "context" draws into an offscreen GL context and loses it on the way
 * (ContextLossRun). Without
 * DATA_DIR a fresh temporary folder is used and removed; with it "full" and
 * "lacking" empty it first and leave what they saved. Exits non-zero when a
 * check fails.
 */
public final class Harness {
    // A common phone surface; exact fit stretches the 320 x 480 design area over it.
    static final int SURFACE_W = 720, SURFACE_H = 1280;
    static final float DESIGN_W = 320, DESIGN_H = 480;
    static final float FRAME = 1f / 60;
    static final int FRAMES_PER_SECOND = 60;
    static final int JNI_VERSION_1_4 = 0x10004;
    static final String SETTINGS_FILE = "tobrix_settings.json";

    /** A check failed that later steps depend on. */
    static final class Stop extends RuntimeException {
        private static final long serialVersionUID = 1L;

        Stop(String message) { super(message); }
    }

    final TobrixRenderer renderer = new TobrixRenderer();
    final List<List<String>> dialogs = new ArrayList<>();
    final Thread gameThread = Thread.currentThread();
    int passed, failed;

    public static void main(String[] args) throws Exception {
        if (args.length != 3 && args.length != 4) {
            System.err.println("usage: Harness full|lacking|relaunch|context LIBRARY RESOURCES_DIR [DATA_DIR]");
            System.exit(2);
        }
        Harness h = new Harness();
        System.loadLibrary(args[1]);
        // The lacking host's dialog also throws: a broken dialog must not stop the game either.
        final boolean dialogThrows = args[0].equals("lacking");
        EngineHelper.setDialogListener((title, message) -> {
            h.dialogs.add(Arrays.asList(title, message));
            if (dialogThrows) throw new IllegalStateException("dialog service is down");
        });
        final boolean keepData = args.length == 4;
        final boolean relaunch = args[0].equals("relaunch");
        Path dataDir = keepData ? Path.of(args[3]) : Files.createTempDirectory("tobrix-android-");
        if (keepData && !relaunch) {
            if (Files.exists(dataDir)) deleteTree(dataDir);
            Files.createDirectories(dataDir);
        }
        try {
            if (args[0].equals("full")) h.playFullGame(dataDir, args[2]);
            else if (relaunch) h.relaunch(dataDir, args[2]);
            else if (args[0].equals("context")) new ContextLossRun(h).run(dataDir, args[2]);
            else h.runLackingHost(dataDir, args[2]);
        } catch (Stop stop) {
            System.out.println("stopped: later steps depend on \"" + stop.getMessage() + "\"");
        } finally {
            if (!keepData) deleteTree(dataDir);
        }
        System.out.println("host calls: " + HostCalls.all());
        System.out.println(h.passed + " passed, " + h.failed + " failed");
        System.exit(h.failed == 0 ? 0 : 1);
    }

    // --- the two runs ------------------------------------------------------------

    void playFullGame(Path dataDir, String resources) throws IOException {
        check(TestHooks.nativeStoredVmIsThisVm(), "JNI_OnLoad stored the calling virtual machine", "");
        check(TestHooks.nativeOnLoadVersion() == JNI_VERSION_1_4, "JNI_OnLoad returns JNI 1.4",
              Integer.toHexString(TestHooks.nativeOnLoadVersion()));

        int mark = start(dataDir, resources);
        checkCalls(mark, "the title enters: banner shown, then icon hidden", "showMyBanner", "hideIcon");

        mark = HostCalls.mark();
        // The surface is re-created, here with other sides: the game runs on as it
        // was, so the taps below, mapped for the first surface, still land.
        renderer.surfaceCreated(SURFACE_H, SURFACE_W);
        step(10);
        checkCalls(mark, "a second nativeInit starts no second application");

        mark = HostCalls.mark();
        renderer.backKey();
        step(1);
        check(dialogs.equals(List.of(List.of("command", "ExitAd"))),
              "the back key on the title sends the ExitAd command", dialogs);
        checkCalls(mark, "the back key calls no host service");
        check(findSprites("cmm_btn_start_u.png").length == 2, "the back key leaves the title showing", "");

        checkSharing("the title");
        mark = HostCalls.mark();
        tapButton("cmm_icon_tw_u.png");
        List<HostCalls.Call> shares = HostCalls.since(mark);
        checkNames(shares, "the title's Twitter button shares once", "postMsg");
        String titleText = shares.get(0).args.get(0);
        String[] links = storeLinks(titleText);

        mark = HostCalls.mark();
        float[] start = findSprites("cmm_btn_start_u.png");
        renderer.touchBegan(surfaceX(start[0]), surfaceY(start[1]));
        step(1);
        renderer.touchCancelled();
        renderer.touchEnded(surfaceX(start[0]), surfaceY(start[1]));  // ends nothing: the touch is gone
        step(30);
        checkCalls(mark, "a cancelled touch presses no button");

        mark = HostCalls.mark();
        tapButton("cmm_btn_start_u.png");
        checkCalls(mark, "the title keeps its banner while it fades out");
        step(30);
        checkCalls(mark, "the title hides the banner once it has left", "hideMyBanner");

        mark = HostCalls.mark();
        tapButton("cmm_btn_short_u.png");   // first game: the how-to screen comes first
        step(30);
        tapButton("cmm_btn_start_u.png");
        step(30);
        checkCalls(mark, "mode select and how-to call no host service");

        List<HostCalls.Call> gameOver = playShortGameToItsResult();
        checkNames(gameOver, "game over: one submission per leaderboard, then the icon on the result",
                   "submitRankData", "submitRankData", "showIcon");
        checkSubmission(gameOver.get(0), ".score1min", "the short board gets the best of 1");
        checkSubmission(gameOver.get(1), ".totalScore", "the total board gets the total of 1");
        String prefixShort = gameOver.get(0).args.get(0).replace(".score1min", "");
        String prefixTotal = gameOver.get(1).args.get(0).replace(".totalScore", "");
        check(prefixShort.equals(prefixTotal) && !prefixShort.isEmpty(),
              "both boards belong to the same application id", prefixShort + " / " + prefixTotal);
        check(settingsMention(dataDir, "app_data"), "the saved game lands in the host's data folder", dataDir);

        checkSharing("the result");
        mark = HostCalls.mark();
        tapButton("cmm_icon_tw_u.png");
        shares = HostCalls.since(mark);
        checkNames(shares, "the result's Twitter button shares once", "postMsg");
        String expected = "【トブリクス】ショート：1item獲得しました！ [iOS]" + links[0]
                          + " [Android]" + links[1] + " #Tobrix ";
        check(shares.get(0).args.get(0).equals(expected),
              "the result's share text arrives exactly, Japanese intact", shares.get(0).args.get(0));

        mark = HostCalls.mark();
        tapButton("cmm_btn_more_games_u.png");  // this host method throws
        step(10);
        tapButton("cmm_btn_retry_w_u.png");
        step(30);
        checkCalls(mark, "a throwing host method leaves the game running: the restart hides the icon",
                   "showAdGameFeatView", "hideIcon");

        // The second game captures nothing; its game over resubmits the best and the total.
        mark = HostCalls.mark();
        waitForCall("showIcon", 75 * FRAMES_PER_SECOND);
        gameOver = HostCalls.since(mark);
        checkNames(gameOver, "the second game over: both boards again, then the icon",
                   "submitRankData", "submitRankData", "showIcon");
        checkSubmission(gameOver.get(0), ".score1min", "the short board gets the unchanged best of 1");
        checkSubmission(gameOver.get(1), ".totalScore", "the total board gets the unchanged total of 1");

        mark = HostCalls.mark();
        tapButton("cmm_btn_top_w_u.png");
        step(30);
        checkCalls(mark, "back to the title: the icon hidden, the title's banner shown and its icon hidden",
                   "hideIcon", "showMyBanner", "hideIcon");

        mark = HostCalls.mark();
        renderer.pause();
        tapButton("cmm_btn_start_u.png");
        step(60);
        checkCalls(mark, "in the background no frame runs, so the title does not leave");
        renderer.resume();
        step(30);
        checkCalls(mark, "back in the foreground the frames run again", "hideMyBanner");

        checkOneThread();
    }

    void runLackingHost(Path dataDir, String resources) throws IOException {
        // Out of order: the assets before the folders. The library makes do
        // without folders until they come, then takes them.
        renderer.setAssets(null);
        int mark = start(dataDir, resources);
        checkCalls(mark, "without showMyBanner the title still hides the icon", "hideIcon");

        mark = HostCalls.mark();
        tapButton("cmm_icon_tw_u.png");
        List<HostCalls.Call> shares = HostCalls.since(mark);
        checkNames(shares, "sharing still reaches the host", "postMsg");
        check(shares.get(0).args.get(0).startsWith("【トブリクス】 [iOS]"), "the title's share text",
              shares.get(0).args.get(0));

        renderer.backKey();
        step(1);
        check(dialogs.equals(List.of(List.of("command", "ExitAd"))), "the back key still sends ExitAd", dialogs);
        renderer.backKey();  // the throwing dialog again: the game goes on
        step(1);
        check(dialogs.size() == 2, "a throwing dialog leaves the back key working", dialogs);

        mark = HostCalls.mark();
        tapButton("cmm_btn_start_u.png");
        step(30);
        checkCalls(mark, "hideMyBanner still reaches the host", "hideMyBanner");

        // A whole game on the older host: the services it has are all reached.
        tapButton("cmm_btn_short_u.png");
        step(30);
        tapButton("cmm_btn_start_u.png");
        step(30);
        List<HostCalls.Call> gameOver = playShortGameToItsResult();
        checkNames(gameOver, "game over on the older host: both submissions, then the icon",
                   "submitRankData", "submitRankData", "showIcon");
        checkSubmission(gameOver.get(0), ".score1min", "the short board gets the best of 1");
        check(settingsMention(dataDir, "app_data"),
              "folders given after the assets still take effect: the game is saved in the data folder", dataDir);

        mark = HostCalls.mark();
        tapButton("cmm_btn_more_games_u.png");
        step(10);
        tapButton("cmm_btn_top_w_u.png");
        step(30);
        // The title enters again: its showMyBanner stays silent, hideIcon arrives.
        checkCalls(mark, "more games and back to the title on the older host",
                   "showAdGameFeatView", "hideIcon", "hideIcon");
        checkOneThread();
    }

    /** A later launch on the folder a "full" run saved into: its short game of 1 was kept. */
    void relaunch(Path dataDir, String resources) throws IOException {
        check(settingsMention(dataDir, "app_data"), "the earlier run left its saved game in the data folder",
              dataDir);
        int mark = start(dataDir, resources);
        checkCalls(mark, "the title enters", "showMyBanner", "hideIcon");
        tapButton("cmm_btn_start_u.png");
        step(30);
        // The how-to screen was seen in the earlier run: the mode button starts the game.
        tapButton("cmm_btn_short_u.png");
        step(30);
        List<HostCalls.Call> gameOver = playShortGameToItsResult();
        checkNames(gameOver, "game over after the relaunch: both boards, then the icon",
                   "submitRankData", "submitRankData", "showIcon");
        checkSubmission(gameOver.get(0), ".score1min", "the short board keeps the saved best of 1");
        HostCalls.Call total = gameOver.get(1);
        check(total.args.size() == 2 && total.args.get(0).endsWith(".totalScore") && total.args.get(1).equals("2"),
              "the total board gets the saved 1 plus this game's 1", total.args);
        checkOneThread();
    }

    // --- playing -------------------------------------------------------------------

    int start(Path dataDir, String resources) {
        int mark = HostCalls.mark();
        renderer.setPaths(dataDir.toString(), resources);
        TestHooks.nativeSeedRandom(7);
        renderer.surfaceCreated(SURFACE_W, SURFACE_H);
        step(10);
        return mark;
    }

    /** One capture, then the short game runs out; returns the host calls up to the result's showIcon. */
    List<HostCalls.Call> playShortGameToItsResult() {
        int mark = HostCalls.mark();
        captureOneTreat();
        waitForCall("showIcon", 75 * FRAMES_PER_SECOND);
        return HostCalls.since(mark);
    }

    /** Waits for the pile, grabs the lowest treat and drags it slowly past the capture line. */
    void captureOneTreat() {
        float[] treat = null;
        for (int i = 0; i < 20 && treat == null; i++) {
            step(FRAMES_PER_SECOND / 2);
            treat = lowestTreat();
        }
        if (treat == null) throw stop("no treat appeared within 10 s of the game start");
        step(2 * FRAMES_PER_SECOND);  // let the tail sweep the pile into place
        treat = lowestTreat();
        // A little off the centre, as a finger lands.
        float x = treat[0] + 3, y = treat[1] + 3;
        float captureLineY = DESIGN_H / 2 - 200;
        renderer.touchBegan(surfaceX(x), surfaceY(y));
        step(1);
        // One move per frame, 2 px a frame (120 px/s): too slow to stir the cat.
        while (y > captureLineY - 4) {
            y -= 2;
            renderer.touchMoved(surfaceX(x), surfaceY(y));
            step(1);
        }
        renderer.touchEnded(surfaceX(x), surfaceY(y));
        step(1);
    }

    float[] lowestTreat() {
        float[] best = null;
        for (int i = 1; i <= 10; i++) {
            float[] centres = findSprites(String.format("ps_game_item%02d.png", i));
            for (int k = 0; k + 1 < centres.length; k += 2) {
                if (best == null || centres[k + 1] < best[1]) best = new float[] {centres[k], centres[k + 1]};
            }
        }
        return best;
    }

    void waitForCall(String name, int maxFrames) {
        int mark = HostCalls.mark();
        for (int i = 0; i < maxFrames; i++) {
            step(1);
            if (HostCalls.namesSince(mark).contains(name)) return;
        }
        throw stop(name + " did not arrive within " + maxFrames + " frames");
    }

    void step(int frames) {
        for (int i = 0; i < frames; i++) renderer.frame(FRAME);
    }

    float[] findSprites(String frameName) {
        return TestHooks.nativeFindSprites(frameName);
    }

    /** Taps the one visible button showing the frame, where a player's finger would go. */
    void tapButton(String normalFrame) {
        float[] centres = findSprites(normalFrame);
        if (centres.length != 2) {
            throw stop("expected one visible " + normalFrame + ", found " + centres.length / 2);
        }
        float x = surfaceX(centres[0]), y = surfaceY(centres[1]);
        renderer.touchBegan(x, y);
        step(1);
        renderer.touchEnded(x, y);
        step(1);
    }

    // Design pixels (origin bottom left) to surface pixels (origin top left).
    static float surfaceX(float designX) { return designX * SURFACE_W / DESIGN_W; }
    static float surfaceY(float designY) { return SURFACE_H - designY * SURFACE_H / DESIGN_H; }

    // --- checks --------------------------------------------------------------------

    void check(boolean ok, String what, Object detail) {
        if (ok) {
            passed++;
            System.out.println("ok - " + what);
        } else {
            failed++;
            System.out.println("FAIL - " + what + ": " + detail);
        }
    }

    /** Records a failure that ends the run. */
    Stop stop(String what) {
        check(false, what, "");
        return new Stop(what);
    }

    void checkNames(List<HostCalls.Call> calls, String what, String... names) {
        List<String> got = new ArrayList<>();
        for (HostCalls.Call c : calls) got.add(c.name);
        boolean ok = got.equals(Arrays.asList(names));
        check(ok, what, got);
        if (!ok) throw new Stop(what);
    }

    void checkCalls(int mark, String what, String... names) {
        checkNames(HostCalls.since(mark), what, names);
    }

    void checkSubmission(HostCalls.Call call, String boardSuffix, String what) {
        check(call.args.size() == 2 && call.args.get(0).endsWith(boardSuffix) && call.args.get(1).equals("1"),
              what + " (identifier first, score second)", call.args);
    }

    /** The Android sharing manager offers Twitter and not Facebook: only one share button shows. */
    void checkSharing(String screen) {
        int twitter = findSprites("cmm_icon_tw_u.png").length / 2, facebook = findSprites("cmm_icon_fb_u.png").length / 2;
        check(twitter == 1 && facebook == 0, screen + " shows the Twitter button and hides the Facebook one",
              twitter + " Twitter, " + facebook + " Facebook");
    }

    /** Every host call came on the thread that drives the game. */
    void checkOneThread() {
        boolean ok = HostCalls.all().stream().allMatch(c -> c.thread == gameThread);
        check(ok, "every host call came on the game's thread", "");
    }

    /** The two store links of the title's share text "【トブリクス】 [iOS]<ios> [Android]<android> #Tobrix ". */
    String[] storeLinks(String titleText) {
        String head = "【トブリクス】 [iOS]", middle = " [Android]", tail = " #Tobrix ";
        int at = titleText.indexOf(middle);
        boolean ok = titleText.startsWith(head) && at > head.length() && titleText.endsWith(tail)
                     && at + middle.length() < titleText.length() - tail.length();
        check(ok, "the title's share text has the title, both store links and the hashtag", titleText);
        if (!ok) throw new Stop("the title's share text");
        return new String[] {titleText.substring(head.length(), at),
                             titleText.substring(at + middle.length(), titleText.length() - tail.length())};
    }

    static boolean settingsMention(Path dataDir, String key) throws IOException {
        Path file = dataDir.resolve(SETTINGS_FILE);
        return Files.exists(file) && new String(Files.readAllBytes(file), StandardCharsets.UTF_8).contains(key);
    }

    static void deleteTree(Path dir) throws IOException {
        try (Stream<Path> paths = Files.walk(dir)) {
            for (Path p : (Iterable<Path>) paths.sorted(Comparator.reverseOrder())::iterator) Files.delete(p);
        }
    }
}
