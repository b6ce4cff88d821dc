// Compile-only stub of the Android class of the same name: only what the host in
// android/ uses, so that its Java compiles here without the SDK. Never run.
package android.content;

import android.net.Uri;

public class Intent {
    public static final String ACTION_VIEW = "android.intent.action.VIEW";
    public Intent(String action, Uri uri) {}
}
