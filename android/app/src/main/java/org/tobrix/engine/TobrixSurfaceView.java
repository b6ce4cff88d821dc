package org.tobrix.engine;

import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.KeyEvent;
import android.view.MotionEvent;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * The game's drawing surface: a GLES 2.0 GLSurfaceView whose GL thread is the
 * engine's main thread. Every call into the library goes through
 * TobrixRenderer on that thread; touches and keys arrive on the UI thread and
 * are queued over with queueEvent.
 */
public class TobrixSurfaceView extends GLSurfaceView {
    private final TobrixRenderer game = new TobrixRenderer();

    public TobrixSurfaceView(Context context, String dataDir, String resourceDir) {
        super(context);
        setEGLContextClientVersion(2);
        // The library's textures live in this context: keep it while paused if
        // the device can (when it cannot, the next onSurfaceCreated is for a new
        // context and the library hears of it).
        setPreserveEGLContextOnPause(true);
        // The back key reaches onKeyDown only while the view has the focus.
        setFocusableInTouchMode(true);
        requestFocus();
        final Object assets = context.getAssets();
        setRenderer(new Renderer() {
            private long lastFrameNanos;
            private boolean pathsSet;
            // The GL thread made a new EGL context: the first, or one after the
            // last was lost (the context is not always kept across a pause).
            private boolean newContext;

            @Override
            public void onSurfaceCreated(GL10 unused, EGLConfig config) {
                newContext = true;
            }

            @Override
            public void onSurfaceChanged(GL10 unused, int width, int height) {
                if (!pathsSet) {
                    game.setPaths(dataDir, resourceDir);
                    game.setAssets(assets);
                    pathsSet = true;
                }
                // Once per context, before its first frame, with the surface's size:
                // the first call starts the game, a later one has the library make
                // its GL objects again in the new context.
                if (newContext) {
                    game.surfaceCreated(width, height);
                    newContext = false;
                }
                lastFrameNanos = System.nanoTime();
            }

            @Override
            public void onDrawFrame(GL10 unused) {
                long now = System.nanoTime();
                game.frame((now - lastFrameNanos) / 1e9f);
                lastFrameNanos = now;
            }
        });
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        // Single touch: the first finger only.
        final float x = event.getX(0), y = event.getY(0);
        switch (event.getActionMasked()) {
            case MotionEvent.ACTION_DOWN: queueEvent(() -> game.touchBegan(x, y)); return true;
            case MotionEvent.ACTION_MOVE: queueEvent(() -> game.touchMoved(x, y)); return true;
            case MotionEvent.ACTION_UP: queueEvent(() -> game.touchEnded(x, y)); return true;
            case MotionEvent.ACTION_CANCEL: queueEvent(game::touchCancelled); return true;
            default: return super.onTouchEvent(event);
        }
    }

    /** The back key, handed to the GL thread; the activity's back callback calls it. */
    public void backKey() {
        queueEvent(game::backKey);
    }

    // Before Android 13 the back key arrives here; from 13 on the activity's
    // OnBackInvokedCallback takes it (predictive back), and it never reaches onKeyDown.
    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode == KeyEvent.KEYCODE_BACK) {
            backKey();
            return true;
        }
        return super.onKeyDown(keyCode, event);
    }

    @Override
    public void onPause() {
        queueEvent(game::pause);
        super.onPause();
    }

    @Override
    public void onResume() {
        super.onResume();
        queueEvent(game::resume);
    }
}
