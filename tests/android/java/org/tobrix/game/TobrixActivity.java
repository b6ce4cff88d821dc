package org.tobrix.game;

import org.tobrix.harness.HostCalls;

/**
 * Stands in for the host activity on the JVM: the fourteen static host methods
 * the library calls, each recording its call. The more-games service throws
 * after recording, as a broken host service would; the game must go on.
 */
public final class TobrixActivity {
    private TobrixActivity() {}

    public static void postMsg(String text) { HostCalls.record("postMsg", text); }
    public static void startGame() { HostCalls.record("startGame"); }
    public static void endGame() { HostCalls.record("endGame"); }
    public static void showRankView() { HostCalls.record("showRankView"); }
    public static void submitRankData(String leaderboardId, String score) {
        HostCalls.record("submitRankData", leaderboardId, score);
    }
    public static void showReviewView() { HostCalls.record("showReviewView"); }
    public static void showAdGameFeatView() {
        HostCalls.record("showAdGameFeatView");
        throw new IllegalStateException("more-games service is down");
    }
    public static void showBanner() { HostCalls.record("showBanner"); }
    public static void hideBanner() { HostCalls.record("hideBanner"); }
    public static void showMyBanner() { HostCalls.record("showMyBanner"); }
    public static void hideMyBanner() { HostCalls.record("hideMyBanner"); }
    public static void showIcon() { HostCalls.record("showIcon"); }
    public static void hideIcon() { HostCalls.record("hideIcon"); }
    public static void showAlert(String text) { HostCalls.record("showAlert", text); }
}
