package org.tobrix.engine;

/**
 * The natives of libtobrix.so that drive the game, and the order a host calls them in.
 *
 * Plain Java on purpose: the Android view (TobrixSurfaceView) and the JVM test
 * harness (tests/android) drive the game through this same class. Every call
 * must come from one thread, the thread that draws (GLSurfaceView's GL thread
 * on a device); the library never calls back into Java from another thread.
 *
 * Order: load the library (its JNI_OnLoad keeps the Java VM), setPaths, then
 * surfaceCreated for each new GL context (the first, and one made after the
 * last was lost) with its context current, frame for each frame, and the
 * input and lifecycle calls in between.
 */
public class TobrixRenderer {
    /** Seconds a frame may claim at most, so a stall does not jump the game ahead. */
    public static final float MAX_FRAME_SECONDS = 0.1f;

    /** Folders for the stored settings and for the resources; before the first surfaceCreated. */
    public void setPaths(String dataDir, String resourceDir) {
        nativeSetPaths(dataDir, resourceDir);
    }

    /**
     * Resources from the application package's assets (an android.content.res.AssetManager);
     * setPaths then names the assets folder that holds them ("" for the top). Device only.
     */
    public void setAssets(Object assetManager) {
        nativeSetAssetManager(assetManager);
    }

    /**
     * A new GL context is current: the first call starts the game; a later one
     * leaves the game as it is and has the library make its GL objects again.
     */
    public void surfaceCreated(int widthPixels, int heightPixels) {
        nativeInit(widthPixels, heightPixels);
    }

    /** One frame, with the seconds since the previous one. */
    public void frame(float seconds) {
        nativeRender(Math.max(0f, Math.min(seconds, MAX_FRAME_SECONDS)));
    }

    // Touches are in surface pixels with the origin at the top left, as Android reports them.
    public void touchBegan(float x, float y) { nativeTouchBegan(x, y); }
    public void touchMoved(float x, float y) { nativeTouchMoved(x, y); }
    public void touchEnded(float x, float y) { nativeTouchEnded(x, y); }
    public void touchCancelled() { nativeTouchCancelled(); }
    public void backKey() { nativeBackKey(); }

    /** The activity goes to the background or comes back. */
    public void pause() { nativeOnPause(); }
    public void resume() { nativeOnResume(); }

    // Exported by libtobrix.so as Java_org_tobrix_engine_TobrixRenderer_<name>.
    native void nativeSetPaths(String dataDir, String resourceDir);
    native void nativeSetAssetManager(Object assetManager);
    native void nativeInit(int width, int height);
    native void nativeRender(float dt);
    native void nativeTouchBegan(float x, float y);
    native void nativeTouchMoved(float x, float y);
    native void nativeTouchEnded(float x, float y);
    native void nativeTouchCancelled();
    native void nativeBackKey();
    native void nativeOnPause();
    native void nativeOnResume();
}
