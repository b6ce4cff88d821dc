/*
 * Forwards game requests to static Java methods through JNI. The public methods hold no state;
 * each supplies a method name, a signature and its strings to callHost(), which does the lookup,
 * conversion, call and cleanup. Nothing is returned, so callers cannot tell whether the host acted
 * on a request.
 */
#include "Platform/AndroidUtils.h"

#include "Config/GameConfig.h"

#include "platform/android/Jni.h"

#include <string>

// The class is chosen at compile time, and callHost() looks up all methods on it.
const char* AndroidUtils::hostClassName()
{
#if defined(TOBRIX_HOST_CLASS_OVERRIDE)
    return TOBRIX_HOST_CLASS_OVERRIDE;  // test builds that talk to another Java class
#else
    return GameConfig::kHostActivityClass;
#endif
}

// The signature must declare exactly as many string parameters as there are non-null pointers,
// because JNI does not check the variadic arguments against it.
void AndroidUtils::callHost(const char* method, const char* signature, const std::string* first,
                            const std::string* second)
{
    eng::JniMethodInfo info;
    // On failure no Java string has been created yet, so there is nothing to release.
    if (!eng::JniHelper::getStaticMethodInfo(info, hostClassName(), method, signature)) {
        return;  // the bridge has logged the missing class or method
    }
    JNIEnv* env = info.env;
    jstring args[2] = {nullptr, nullptr};
    int count = 0;
    // Present strings are packed from the front, and count then selects the matching call below.
    if (first) args[count++] = env->NewStringUTF(first->c_str());
    if (second) args[count++] = env->NewStringUTF(second->c_str());

    switch (count) {
        case 0:
            env->CallStaticVoidMethod(info.classID, info.methodID);
            break;
        case 1:
            env->CallStaticVoidMethod(info.classID, info.methodID, args[0]);
            break;
        default:
            env->CallStaticVoidMethod(info.classID, info.methodID, args[0], args[1]);
            break;
    }
    // With an exception pending the next JNI call would abort the process.
    const std::string context = std::string("AndroidUtils: host method ") + method;
    // Comes before the deletions so that the cleanup runs with no exception pending.
    eng::JniHelper::clearPendingException(env, context.c_str());

    // Local references otherwise last until native code returns to Java or the thread detaches, so
    // repeated calls from a long-running native thread would fill the table.
    for (int i = 0; i < count; ++i) env->DeleteLocalRef(args[i]);
    env->DeleteLocalRef(info.classID);
}

// The by-value parameter outlives the synchronous call, so passing its address is enough.
void AndroidUtils::postMsg(std::string text) { callHost("postMsg", "(Ljava/lang/String;)V", &text); }
void AndroidUtils::startGame() { callHost("startGame", "()V"); }
void AndroidUtils::endGame() { callHost("endGame", "()V"); }
void AndroidUtils::showRankView() { callHost("showRankView", "()V"); }
void AndroidUtils::submitRankData(std::string leaderboardId, std::string score)
{
    // The id goes first and the score second; both have the same Java type, so a swap would go
    // unnoticed by the signature.
    callHost("submitRankData", "(Ljava/lang/String;Ljava/lang/String;)V", &leaderboardId, &score);
}
void AndroidUtils::showReviewView() { callHost("showReviewView", "()V"); }
void AndroidUtils::showAdGameFeatView() { callHost("showAdGameFeatView", "()V"); }
void AndroidUtils::showBanner() { callHost("showBanner", "()V"); }
void AndroidUtils::hideBanner() { callHost("hideBanner", "()V"); }
void AndroidUtils::showMyBanner() { callHost("showMyBanner", "()V"); }
void AndroidUtils::hideMyBanner() { callHost("hideMyBanner", "()V"); }
void AndroidUtils::showIcon() { callHost("showIcon", "()V"); }
void AndroidUtils::hideIcon() { callHost("hideIcon", "()V"); }
void AndroidUtils::showAlert(std::string text) { callHost("showAlert", "(Ljava/lang/String;)V", &text); }
