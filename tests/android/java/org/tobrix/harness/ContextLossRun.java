package org.tobrix.harness;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * The surface's GL context lost and made anew, as a device does to a paused
 * activity when it cannot keep the context. An offscreen context stands in
 * for the surface's: the run destroys it (with every GL object in it), makes a
 * new one and goes the host's way, nativeInit again and then a frame. That
 * frame is drawn with no time passing, so it must look as the last one before
 * the loss; the game must not notice (no host call, no log line but the
 * renderer's, the treats where they were) and play on.
 */
final class ContextLossRun {
    /** Per colour channel; the same renderer draws the same frame. */
    static final int TOLERANCE = 2;
    static final String[] RENDERER_LINES = {
        "GLES2Renderer: the GL context was lost; drawing stops until a new one",
        "GLES2Renderer: new GL context; shader and buffers made again, textures load as they are drawn",
    };

    private final Harness h;
    private final List<String> wholeLog = new ArrayList<>();

    ContextLossRun(Harness h) { this.h = h; }

    void run(Path dataDir, String resources) {
        if (!TestHooks.nativeMakeContext(Harness.SURFACE_W, Harness.SURFACE_H)) {
            throw h.stop("an offscreen GL context (Mesa's EGL) stands in for the surface's");
        }
        TestHooks.nativeKeepLog();
        h.start(dataDir, resources);
        h.check(drawnShare(TestHooks.nativeReadPixels()) > 0.5, "the title is drawn in the surface's context", "");

        // During a screen change: a third of the way into the title's 0.2 s cross-fade.
        h.tapButton("cmm_btn_start_u.png");
        h.step(2);
        loseTheContext("during the cross-fade from the title");
        h.step(30);
        h.check(h.findSprites("cmm_btn_short_u.png").length == 2, "the cross-fade ends on the mode select", "");

        h.tapButton("cmm_btn_short_u.png");
        h.step(30);
        h.tapButton("cmm_btn_start_u.png");  // the how-to screen, for a new player
        // The lead-in, the tail's sweep and the pile coming to rest.
        h.step(6 * Harness.FRAMES_PER_SECOND);
        float[] treats = treatCentres();
        h.check(treats.length >= 12, "the play screen shows its pile", treats.length / 2 + " treats");

        loseTheContext("on the play screen");
        loseTheContext("on the play screen, a second time in a row");
        h.check(Arrays.equals(treatCentres(), treats), "the treats are where they were", "");

        // The game plays on: a treat is dragged to the line, and the back key pauses.
        takeLog();
        h.captureOneTreat();
        h.renderer.backKey();
        h.step(2);
        List<String> log = takeLog();
        h.check(log.contains("戻るボタン：ポーズします。"), "the back key pauses the game as before", log);
        h.check(h.findSprites("cmm_btn_back_w_u.png").length == 2, "the pause overlay is shown", "");
        h.check(troubleIn(wholeLog).isEmpty(), "no GL or texture trouble in the whole log", troubleIn(wholeLog));
    }

    /** The log lines since the last call (all of them are kept for the final check too). */
    List<String> takeLog() {
        List<String> lines = Arrays.asList(TestHooks.nativeTakeLog());
        wholeLog.addAll(lines);
        return lines;
    }

    /** Destroys the context, makes a new one, tells the library as the host does and draws a frame. */
    void loseTheContext(String when) {
        byte[] before = TestHooks.nativeReadPixels();
        takeLog();
        int mark = HostCalls.mark();
        if (!TestHooks.nativeMakeContext(Harness.SURFACE_W, Harness.SURFACE_H)) throw h.stop("a new context " + when);
        h.renderer.surfaceCreated(Harness.SURFACE_W, Harness.SURFACE_H);
        h.renderer.frame(0f);
        byte[] after = TestHooks.nativeReadPixels();
        int difference = maxDifference(before, after);
        h.check(difference <= TOLERANCE, "a new context " + when + " draws the frame as it was",
                "largest channel difference " + difference);
        h.checkCalls(mark, "a new context " + when + " calls no host service");
        List<String> log = takeLog();
        h.check(log.equals(Arrays.asList(RENDERER_LINES)), "a new context " + when + " is the renderer's news alone",
                log);
    }

    float[] treatCentres() {
        List<Float> all = new ArrayList<>();
        for (int i = 1; i <= 10; i++) {
            for (float v : h.findSprites(String.format("ps_game_item%02d.png", i))) all.add(v);
        }
        float[] centres = new float[all.size()];
        for (int i = 0; i < centres.length; i++) centres[i] = all.get(i);
        return centres;
    }

    static List<String> troubleIn(List<String> log) {
        List<String> trouble = new ArrayList<>();
        for (String line : log) {
            if (line.contains("GL error") || line.contains("TextureLoader:") || line.contains("nothing is drawn")
                || line.contains("nothing will be drawn")) {
                trouble.add(line);
            }
        }
        return trouble;
    }

    /** Largest difference of one colour channel; 256 when the pictures differ in size or are empty. */
    static int maxDifference(byte[] a, byte[] b) {
        if (a.length != b.length || a.length == 0) return 256;
        int most = 0;
        for (int i = 0; i < a.length; i++) {
            if (i % 4 == 3) continue;  // alpha: the frame is opaque
            most = Math.max(most, Math.abs((a[i] & 0xff) - (b[i] & 0xff)));
        }
        return most;
    }

    /** Share of pixels that are not black. */
    static double drawnShare(byte[] rgba) {
        if (rgba.length == 0) return 0;
        int drawn = 0;
        for (int i = 0; i + 3 < rgba.length; i += 4) {
            if ((rgba[i] & 0xff) + (rgba[i + 1] & 0xff) + (rgba[i + 2] & 0xff) > 30) drawn++;
        }
        return drawn / (rgba.length / 4.0);
    }
}
