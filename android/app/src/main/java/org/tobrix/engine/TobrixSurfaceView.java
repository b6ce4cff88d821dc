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
        // The library's textures live in this context; keep it while paused.
        setPreserveEGLContextOnPause(true);
        // The back key reaches onKeyDown only while the view has the focus.
        setFocusableInTouchMode(true);
        requestFocus();
        final Object assets = context.getAssets();
        setRenderer(new Renderer() {
            private long lastFrameNanos;
            private boolean pathsSet;

            @Override
            public void onSurfaceCreated(GL10 unused, EGLConfig config) {}

            @Override
            public void onSurfaceChanged(GL10 unused, int width, int height) {
                if (!pathsSet) {
                    game.setPaths(dataDir, resourceDir);
                    game.setAssets(assets);
                    pathsSet = true;
                }
                game.surfaceCreated(width, height);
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

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode == KeyEvent.KEYCODE_BACK) {
            queueEvent(game::backKey);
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
