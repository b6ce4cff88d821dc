// Host services on Android: each operation calls one static void method of the
// host activity class through JNI.
//
// The method is looked up at every call, so a host class that lacks a method
// silences only that operation. Strings travel as Java strings made with
// NewStringUTF, in argument order; every local reference is deleted again.
// A Java exception thrown by a host method is logged and cleared right after
// the call, so one failing host service cannot take the game down.
#pragma once

#include "Platform/OsUtils.h"

#include <string>

class AndroidUtils : public OsUtils {
public:
    void postMsg(std::string text) override;
    void startGame() override;
    void endGame() override;
    void showRankView() override;
    void submitRankData(std::string leaderboardId, std::string score) override;
    void showReviewView() override;
    void showAdGameFeatView() override;
    void showBanner() override;
    void hideBanner() override;
    void showMyBanner() override;
    void hideMyBanner() override;
    void showIcon() override;
    void hideIcon() override;
    void showAlert(std::string text) override;

    // Slash-separated JNI name of the host activity class.
    static const char* hostClassName();

private:
    // Calls hostClassName().method(signature) with up to two strings (null: absent).
    static void callHost(const char* method, const char* signature, const std::string* first = nullptr,
                         const std::string* second = nullptr);
};
