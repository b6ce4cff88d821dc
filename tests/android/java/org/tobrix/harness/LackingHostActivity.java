package org.tobrix.harness;

/**
 * A host activity of an older host: it lacks showMyBanner, which the title
 * calls, and the five services the game never calls (startGame, endGame,
 * showBanner, hideBanner, showAlert). The library built with this class name
 * (tobrix_lacking) must leave only showMyBanner silent and work on otherwise.
 */
public final class LackingHostActivity {
    private LackingHostActivity() {}

    public static void postMsg(String text) { HostCalls.record("postMsg", text); }
    public static void showRankView() { HostCalls.record("showRankView"); }
    public static void submitRankData(String leaderboardId, String score) {
        HostCalls.record("submitRankData", leaderboardId, score);
    }
    public static void showReviewView() { HostCalls.record("showReviewView"); }
    public static void showAdGameFeatView() { HostCalls.record("showAdGameFeatView"); }
    // no showMyBanner
    public static void hideMyBanner() { HostCalls.record("hideMyBanner"); }
    public static void showIcon() { HostCalls.record("showIcon"); }
    public static void hideIcon() { HostCalls.record("hideIcon"); }
}
