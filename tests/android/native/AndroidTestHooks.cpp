// Test-only natives of org.tobrix.harness.TestHooks, for the JVM harness in
// tests/android. They let a Java test see what it cannot see through the
// host interface: whether JNI_OnLoad did its job and where things are drawn,
// so that it can tap buttons and treats where a player would; and they make
// the random source repeatable. They are linked
// into the Linux build of the library only (TOBRIX_ANDROID_TEST_HOOKS); the
// NDK build leaves this file out.
#include "platform/android/AndroidPlatform.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TransitionCrossFade.h"
#include "platform/android/Jni.h"

#include <jni.h>

#include <string>
#include <vector>

namespace {

// Centres (design pixels) of the sprites under `node` that show `frame` and
// are visible together with all their ancestors.
void collectSprites(const eng::Node* node, const eng::SpriteFrame* frame, std::vector<float>& out)
{
    for (const auto& child : node->getChildren()) {
        const auto* sprite = dynamic_cast<const eng::Sprite*>(child.get());
        if (sprite && sprite->isFrameDisplayed(frame) && sprite->isVisibleInTree()) {
            const eng::Size& size = sprite->getContentSize();
            eng::Point centre = sprite->convertToWorldSpace(eng::Point(size.width / 2, size.height / 2));
            out.push_back(centre.x);
            out.push_back(centre.y);
        }
        collectSprites(child.get(), frame, out);
    }
}

}  // namespace

extern "C" {

// True when the VM stored at load time is the one calling now.
JNIEXPORT jboolean JNICALL Java_org_tobrix_harness_TestHooks_nativeStoredVmIsThisVm(JNIEnv* env, jclass)
{
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    return eng::JniHelper::getJavaVM() == vm && vm != nullptr ? JNI_TRUE : JNI_FALSE;
}

// The version JNI_OnLoad hands the VM (calling it again only stores the same VM).
JNIEXPORT jint JNICALL Java_org_tobrix_harness_TestHooks_nativeOnLoadVersion(JNIEnv* env, jclass)
{
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    return JNI_OnLoad(vm, nullptr);
}

// Makes the game's random source repeatable; call after the paths are set.
JNIEXPORT void JNICALL Java_org_tobrix_harness_TestHooks_nativeSeedRandom(JNIEnv*, jclass, jint seed)
{
    auto* android = eng::hasPlatform() ? dynamic_cast<eng::AndroidPlatform*>(&eng::platform()) : nullptr;
    if (!android) {
        eng::log("TestHooks.nativeSeedRandom: no Android platform installed yet");
        return;
    }
    android->useSeededRandom(static_cast<std::uint32_t>(seed));
}

// {x0, y0, x1, y1, ...}: design-pixel centres of the visible sprites of the
// running scene (the incoming one during a cross-fade) that show the frame.
JNIEXPORT jfloatArray JNICALL Java_org_tobrix_harness_TestHooks_nativeFindSprites(JNIEnv* env, jclass,
                                                                                  jstring frameName)
{
    std::vector<float> centres;
    const std::string name = eng::JniHelper::jstringToString(env, frameName);
    const eng::SpriteFrame* frame = eng::SpriteFrameCache::instance().hasFrame(name)
                                        ? eng::SpriteFrameCache::instance().spriteFrameByName(name)
                                        : nullptr;
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    if (auto* fade = dynamic_cast<eng::TransitionCrossFade*>(scene)) scene = fade->getInScene();
    if (frame && scene) collectSprites(scene, frame, centres);

    jfloatArray result = env->NewFloatArray(static_cast<jsize>(centres.size()));
    if (result && !centres.empty()) {
        env->SetFloatArrayRegion(result, 0, static_cast<jsize>(centres.size()), centres.data());
    }
    return result;
}

}  // extern "C"
