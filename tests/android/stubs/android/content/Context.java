// Compile-only stub of the Android class of the same name: only what the host in
// android/ uses, so that its Java compiles here without the SDK. Never run.
package android.content;

import android.content.res.AssetManager;
import java.io.File;

public abstract class Context {
    public AssetManager getAssets() { return null; }
    public File getFilesDir() { return null; }
    public String getPackageName() { return null; }
    public void startActivity(Intent intent) {}
}
