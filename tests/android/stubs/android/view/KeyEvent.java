// Compile-only stub of the Android class of the same name: only what the host in
// android/ uses, so that its Java compiles here without the SDK. Never run.
package android.view;

public class KeyEvent {
    public static final int KEYCODE_BACK = 4;
}
