package org.tobrix.harness;

/**
 * Test-only natives of the Linux build of libtobrix.so (AndroidTestHooks.cpp);
 * a device build does not have them.
 */
final class TestHooks {
    private TestHooks() {}

    /** Whether JNI_OnLoad stored the virtual machine that is calling now. */
    static native boolean nativeStoredVmIsThisVm();

    /** The JNI version JNI_OnLoad returns to the virtual machine. */
    static native int nativeOnLoadVersion();

    /** Makes the game's random source repeatable; after setPaths. */
    static native void nativeSeedRandom(int seed);

    /** Design-pixel centres {x0, y0, x1, y1, ...} of the visible sprites showing the frame. */
    static native float[] nativeFindSprites(String frameName);

    /**
     * Destroys the offscreen GL context standing in for the surface's (and every
     * GL object in it) and makes a new one current; false when none can be made.
     */
    static native boolean nativeMakeContext(int width, int height);

    /** The stand-in context's pixels, RGBA, top row first. */
    static native byte[] nativeReadPixels();

    /** Keeps every log line from now on; nativeTakeLog hands over those kept since. */
    static native void nativeKeepLog();
    static native String[] nativeTakeLog();
}
