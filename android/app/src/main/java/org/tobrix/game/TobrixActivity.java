package org.tobrix.game;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.Intent;
import android.net.Uri;
import android.os.Bundle;
import android.util.Log;

import org.tobrix.engine.EngineHelper;
import org.tobrix.engine.TobrixSurfaceView;

/**
 * The host activity: shows the game's surface and offers the fourteen static
 * host services the library calls through JNI (names and signatures are
 * fixed by the library's AndroidUtils). They are called on the GL thread and
 * hop to the UI thread themselves. Leaderboards, reviews, banners and icons
 * are hooks here: they log until an advertising or games service is wired in.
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
        setContentView(view);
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
        // launch in this process would find the game running with textures of a
        // GL context that is gone. Leaving the game therefore ends the process.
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
