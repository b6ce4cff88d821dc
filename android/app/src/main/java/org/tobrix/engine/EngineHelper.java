package org.tobrix.engine;

/**
 * The engine's host-side helper: where the library's message box arrives.
 *
 * The library calls the static showDialog(title, message) through JNI on its
 * drawing thread. The host installs a listener that decides what a message
 * means; a message titled "command" is a command for the host (the back key
 * on the front-end screens sends "ExitAd"), anything else is a dialog to show.
 * Without a listener messages are dropped.
 */
public final class EngineHelper {
    public interface DialogListener {
        void onDialog(String title, String message);
    }

    /** Title of messages that are commands for the host rather than dialogs. */
    public static final String COMMAND_TITLE = "command";

    private static volatile DialogListener listener;

    private EngineHelper() {}

    public static void setDialogListener(DialogListener l) {
        listener = l;
    }

    /** Called by the library. */
    public static void showDialog(String title, String message) {
        DialogListener l = listener;
        if (l != null) l.onDialog(title, message);
    }
}
