package org.tobrix.game;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.Intent;
import android.graphics.Color;
import android.net.Uri;
import android.os.Build;
import android.os.Bundle;
import android.util.Log;
import android.view.DisplayCutout;
import android.view.View;
import android.view.ViewGroup;
import android.view.Window;
import android.view.WindowInsets;
import android.view.WindowInsetsController;
import android.view.WindowManager;
import android.widget.FrameLayout;
import android.window.OnBackInvokedDispatcher;

import org.tobrix.engine.EngineHelper;
import org.tobrix.engine.TobrixSurfaceView;

/**
 * The host activity: shows the game's surface and offers the fourteen static
 * host services the library calls through JNI (names and signatures are
 * fixed by the library's AndroidUtils). They are called on the GL thread and
 * hop to the UI thread themselves. Leaderboards, reviews, banners and icons
 * are hooks here: they log until an advertising or games service is wired in.
 *
 * The game runs immersive: the system bars are hidden (a swipe shows them over
 * the game for a moment) and the surface covers the screen but the display
 * cut-out, so the frame the game stretches its design area over is all
 * visible. The back key goes to the game on its GL thread, through an
 * OnBackInvokedCallback from Android 13 on (predictive back) and through the
 * surface's onKeyDown before.
 */
public class TobrixActivity extends Activity {
    private static final String TAG = "tobrix-host";
    private static volatile TobrixActivity current;

    static {
        System.loadLibrary("tobrix");
    }

    private TobrixSurfaceView view;

    @Override
    protected void onCreate(Bundle state) {
        super.onCreate(state);
        current = this;
        EngineHelper.setDialogListener(this::onEngineDialog);
        // Resources come from the package's assets, top folder.
        view = new TobrixSurfaceView(this, getFilesDir().getAbsolutePath(), "");
        layOutAroundTheCutout();
        hideSystemBars();
        if (Build.VERSION.SDK_INT >= 33) {
            getOnBackInvokedDispatcher().registerOnBackInvokedCallback(
                OnBackInvokedDispatcher.PRIORITY_DEFAULT, view::backKey);
        }
    }

    // The window reaches into the cut-out (targeting Android 15 it always does);
    // the surface is placed beside it, on black. It is added once the insets are
    // known, so the game starts on the size it keeps (it takes the first one).
    private void layOutAroundTheCutout() {
        Window window = getWindow();
        if (Build.VERSION.SDK_INT >= 28) {
            WindowManager.LayoutParams attributes = window.getAttributes();
            attributes.layoutInDisplayCutoutMode = WindowManager.LayoutParams.LAYOUT_IN_DISPLAY_CUTOUT_MODE_SHORT_EDGES;
            window.setAttributes(attributes);
        }
        final FrameLayout root = new FrameLayout(this);
        root.setBackgroundColor(Color.BLACK);
        root.setOnApplyWindowInsetsListener((unused, insets) -> {
            FrameLayout.LayoutParams place = new FrameLayout.LayoutParams(
                ViewGroup.LayoutParams.MATCH_PARENT, ViewGroup.LayoutParams.MATCH_PARENT);
            DisplayCutout cutout = Build.VERSION.SDK_INT >= 28 ? insets.getDisplayCutout() : null;
            if (cutout != null) {
                place.setMargins(cutout.getSafeInsetLeft(), cutout.getSafeInsetTop(),
                                 cutout.getSafeInsetRight(), cutout.getSafeInsetBottom());
            }
            if (view.getParent() == null) root.addView(view, place);
            else view.setLayoutParams(place);
            return insets;
        });
        setContentView(root);
    }

    @SuppressWarnings("deprecation")  // the flags are the only way before Android 11
    private void hideSystemBars() {
        Window window = getWindow();
        if (Build.VERSION.SDK_INT >= 30) {
            window.setDecorFitsSystemWindows(false);
            WindowInsetsController bars = window.getInsetsController();
            if (bars != null) {
                bars.hide(WindowInsets.Type.systemBars());
                bars.setSystemBarsBehavior(WindowInsetsController.BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE);
            }
        } else {
            window.getDecorView().setSystemUiVisibility(
                View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY | View.SYSTEM_UI_FLAG_FULLSCREEN
                | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_LAYOUT_STABLE
                | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN);
        }
    }

    // Before Android 11 a dialog or a swipe can bring the bars back for good.
    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        if (hasFocus) hideSystemBars();
    }

    @Override
    protected void onPause() {
        super.onPause();
        view.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
    }

    @Override
    protected void onDestroy() {
        if (current == this) current = null;
        super.onDestroy();
        // The library lives as long as the process and starts only once: a later
        // launch in this process would carry on the old game instead of starting
        // anew. Leaving the game therefore ends the process.
        if (isFinishing()) System.exit(0);
    }

    // The back key on the front-end screens arrives as the command "ExitAd".
    private void onEngineDialog(String title, String message) {
        runOnUiThread(() -> {
            if (EngineHelper.COMMAND_TITLE.equals(title)) {
                if ("ExitAd".equals(message)) confirmExit();
                return;
            }
            new AlertDialog.Builder(this).setTitle(title).setMessage(message)
                .setPositiveButton(android.R.string.ok, null).show();
        });
    }

    private void confirmExit() {
        new AlertDialog.Builder(this).setMessage("Quit the game?")
            .setPositiveButton(android.R.string.ok, (d, w) -> finish())
            .setNegativeButton(android.R.string.cancel, null).show();
    }

    private static void onUi(Runnable r) {
        TobrixActivity a = current;
        if (a != null) a.runOnUiThread(r);
    }

    // --- the fourteen host services ------------------------------------------

    public static void postMsg(final String text) {
        onUi(() -> {
            Intent send = new Intent(Intent.ACTION_VIEW,
                Uri.parse("https://twitter.com/intent/tweet?text=" + Uri.encode(text)));
            TobrixActivity a = current;
            if (a != null) a.startActivity(send);
        });
    }

    public static void startGame() { Log.d(TAG, "startGame"); }
    public static void endGame() { Log.d(TAG, "endGame"); }
    public static void showRankView() { Log.d(TAG, "showRankView: no games service wired in"); }
    public static void submitRankData(String leaderboardId, String score) {
        Log.d(TAG, "submitRankData " + leaderboardId + " " + score);
    }
    public static void showReviewView() {
        onUi(() -> {
            TobrixActivity a = current;
            if (a == null) return;
            a.startActivity(new Intent(Intent.ACTION_VIEW,
                Uri.parse("market://details?id=" + a.getPackageName())));
        });
    }
    public static void showAdGameFeatView() { Log.d(TAG, "showAdGameFeatView: no ad service wired in"); }
    public static void showBanner() { Log.d(TAG, "showBanner"); }
    public static void hideBanner() { Log.d(TAG, "hideBanner"); }
    public static void showMyBanner() { Log.d(TAG, "showMyBanner"); }
    public static void hideMyBanner() { Log.d(TAG, "hideMyBanner"); }
    public static void showIcon() { Log.d(TAG, "showIcon"); }
    public static void hideIcon() { Log.d(TAG, "hideIcon"); }
    public static void showAlert(final String text) {
        onUi(() -> {
            TobrixActivity a = current;
            if (a != null) new AlertDialog.Builder(a).setMessage(text)
                .setPositiveButton(android.R.string.ok, null).show();
        });
    }
}
