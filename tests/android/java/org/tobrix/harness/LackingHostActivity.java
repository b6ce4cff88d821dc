package org.tobrix.harness;

/**
 * A host activity of an older host that lacks showMyBanner: the library built
 * with this class name (tobrix_lacking) must leave only that operation silent.
 */
public final class LackingHostActivity {
    private LackingHostActivity() {}

    public static void postMsg(String text) { HostCalls.record("postMsg", text); }
    public static void startGame() { HostCalls.record("startGame"); }
    public static void endGame() { HostCalls.record("endGame"); }
    public static void showRankView() { HostCalls.record("showRankView"); }
    public static void submitRankData(String leaderboardId, String score) {
        HostCalls.record("submitRankData", leaderboardId, score);
    }
    public static void showReviewView() { HostCalls.record("showReviewView"); }
    public static void showAdGameFeatView() { HostCalls.record("showAdGameFeatView"); }
    public static void showBanner() { HostCalls.record("showBanner"); }
    public static void hideBanner() { HostCalls.record("hideBanner"); }
    // no showMyBanner
    public static void hideMyBanner() { HostCalls.record("hideMyBanner"); }
    public static void showIcon() { HostCalls.record("showIcon"); }
    public static void hideIcon() { HostCalls.record("hideIcon"); }
    public static void showAlert(String text) { HostCalls.record("showAlert", text); }
}
