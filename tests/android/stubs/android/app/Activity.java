// Compile-only stub of the Android class of the same name: only what the host in
// android/ uses, so that its Java compiles here without the SDK. Never run.
package android.app;

import android.content.Context;
import android.os.Bundle;
import android.view.View;
import android.view.Window;
import android.window.OnBackInvokedDispatcher;

public class Activity extends Context {
    protected void onCreate(Bundle savedInstanceState) {}
    protected void onPause() {}
    protected void onResume() {}
    protected void onDestroy() {}
    public void onWindowFocusChanged(boolean hasFocus) {}
    public boolean isFinishing() { return false; }
    public void finish() {}
    public final void runOnUiThread(Runnable action) {}
    public Window getWindow() { return null; }
    public void setContentView(View view) {}
    public OnBackInvokedDispatcher getOnBackInvokedDispatcher() { return null; }
}
