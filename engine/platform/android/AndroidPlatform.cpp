#include "platform/android/AndroidPlatform.h"

#include "platform/android/Jni.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#if defined(__ANDROID__)
#include <android/log.h>
#endif

namespace eng {

// --- SilentAudio -------------------------------------------------------------

void SilentAudio::playBackgroundMusic(const std::string& path, bool)
{
    music_ = path;
    playing_ = true;
    paused_ = false;
}

void SilentAudio::stopBackgroundMusic(bool)
{
    playing_ = false;
    paused_ = false;
}

void SilentAudio::pauseBackgroundMusic()
{
    if (playing_) paused_ = true;
}

void SilentAudio::resumeBackgroundMusic()
{
    if (playing_) paused_ = false;
}

unsigned SilentAudio::playEffect(const std::string&, bool) { return nextEffect_++; }

// --- AndroidPlatform ---------------------------------------------------------

namespace {

// The system's random source. Decided here only: the class looks the same to
// every translation unit, whatever it was compiled with.
std::uint32_t systemRandom32()
{
#if defined(TOBRIX_HAVE_ARC4RANDOM)
    return ::arc4random();
#else
    static std::mt19937 generator{std::random_device{}()};
    return static_cast<std::uint32_t>(generator());
#endif
}

}  // namespace

AndroidPlatform::AndroidPlatform(std::string dataDir) : dataDir_(std::move(dataDir)) {}

std::uint32_t AndroidPlatform::random32()
{
    if (seeded_) return static_cast<std::uint32_t>((*seeded_)());
    return systemRandom32();
}

std::string AndroidPlatform::settingsFilePath() const
{
    if (dataDir_.empty()) return kSettingsFileName;
    if (dataDir_.back() == '/') return dataDir_ + kSettingsFileName;
    return dataDir_ + "/" + kSettingsFileName;
}

void AndroidPlatform::writeLog(const std::string& line)
{
#if defined(__ANDROID__)
    __android_log_print(ANDROID_LOG_DEBUG, "tobrix", "%s", line.c_str());
#else
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);  // the JVM's own output interleaves with ours
#endif
}

void AndroidPlatform::showMessageBox(const std::string& text, const std::string& title)
{
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, kEngineHelperClass, kShowDialogMethod, kShowDialogSignature)) {
        return;  // the bridge has logged what was missing
    }
    jstring jTitle = info.env->NewStringUTF(title.c_str());
    jstring jText = info.env->NewStringUTF(text.c_str());
    info.env->CallStaticVoidMethod(info.classID, info.methodID, jTitle, jText);
    // A throwing host must not leave an exception pending for our next JNI call.
    JniHelper::clearPendingException(info.env, "EngineHelper.showDialog");
    info.env->DeleteLocalRef(jTitle);
    info.env->DeleteLocalRef(jText);
    info.env->DeleteLocalRef(info.classID);
}

}  // namespace eng
