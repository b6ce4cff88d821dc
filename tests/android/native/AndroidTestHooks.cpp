// Test-only natives of org.tobrix.harness.TestHooks, for the JVM harness in
// tests/android. They let a Java test see what it cannot see through the
// host interface: whether JNI_OnLoad did its job and where things are drawn,
// so that it can tap buttons and treats where a player would; they make
// the random source repeatable, stand in for the surface's GL context with
// an offscreen one (made, destroyed, read back) and keep the log. They are linked
// into the Linux build of the library only (TOBRIX_ANDROID_TEST_HOOKS); the
// NDK build leaves this file out.
#include "platform/android/AndroidPlatform.h"
#include "render/OffscreenContext.h"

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

#include <memory>
#include <string>
#include <vector>

namespace {

// The context a GLSurfaceView would make for its surface.
std::unique_ptr<eng::OffscreenContext>& surfaceContext()
{
    static std::unique_ptr<eng::OffscreenContext> context;
    return context;
}

std::vector<std::string>& keptLog()
{
    static std::vector<std::string> lines;
    return lines;
}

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

// Destroys the current stand-in context (and every GL object in it), then
// makes a new one of the surface's size current, as a device does when it
// drops the context of a paused activity. False when none can be made.
JNIEXPORT jboolean JNICALL Java_org_tobrix_harness_TestHooks_nativeMakeContext(JNIEnv*, jclass, jint width, jint height)
{
    surfaceContext().reset();
    auto context = std::make_unique<eng::OffscreenContext>(width, height);
    if (!context->isValid()) return JNI_FALSE;  // logged by the context
    surfaceContext() = std::move(context);
    return JNI_TRUE;
}

// The stand-in context's pixels as RGBA, top row first; empty without one.
JNIEXPORT jbyteArray JNICALL Java_org_tobrix_harness_TestHooks_nativeReadPixels(JNIEnv* env, jclass)
{
    eng::RgbaImage image;
    if (surfaceContext()) surfaceContext()->readPixels(image);
    jbyteArray result = env->NewByteArray(static_cast<jsize>(image.pixels.size()));
    if (result && !image.pixels.empty()) {
        env->SetByteArrayRegion(result, 0, static_cast<jsize>(image.pixels.size()),
                                reinterpret_cast<const jbyte*>(image.pixels.data()));
    }
    return result;
}

// From now on every log line is kept as well; nativeTakeLog hands them over.
JNIEXPORT void JNICALL Java_org_tobrix_harness_TestHooks_nativeKeepLog(JNIEnv*, jclass)
{
    eng::setLogObserver([](const std::string& line) { keptLog().push_back(line); });
}

JNIEXPORT jobjectArray JNICALL Java_org_tobrix_harness_TestHooks_nativeTakeLog(JNIEnv* env, jclass)
{
    std::vector<std::string> lines;
    lines.swap(keptLog());
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) return nullptr;
    jobjectArray result = env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass, nullptr);
    for (std::size_t i = 0; result && i < lines.size(); ++i) {
        jstring line = env->NewStringUTF(lines[i].c_str());
        env->SetObjectArrayElement(result, static_cast<jsize>(i), line);
        env->DeleteLocalRef(line);
    }
    return result;
}

}  // extern "C"
