// Compile-only stub of the Android class of the same name: only what the host in
// android/ uses, so that its Java compiles here without the SDK. Never run.
package android.view;

public final class WindowInsets {
    public static final class Type {
        public static int systemBars() { return 0; }
    }

    public DisplayCutout getDisplayCutout() { return null; }
}
