// Compile-only stub of the Android class of the same name: only what the host in
// android/ uses, so that its Java compiles here without the SDK. Never run.
package android.net;

public abstract class Uri {
    public static Uri parse(String uriString) { return null; }
    public static String encode(String s) { return s; }
}
