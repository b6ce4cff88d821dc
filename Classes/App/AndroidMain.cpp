// Native entry points of libtobrix.so, the library the Java host loads.
//
// The host's renderer class org.tobrix.engine.TobrixRenderer declares the
// natives below as instance methods (android/ and the JVM harness in
// tests/android use the same class). JNI_OnLoad runs on the thread that loads
// the library; every other entry runs on the thread that draws (a device's GL
// thread), which is the engine's main thread.
//
//   nativeSetPaths(String dataDir, String resourceDir)   once, before nativeInit
//   nativeSetAssetManager(AssetManager assets)            device only, after nativeSetPaths
//   nativeInit(int width, int height)                     each time the surface is created
//   nativeRender(float dt)                                one frame, dt in seconds
//   nativeTouchBegan/Moved/Ended(float x, float y)        surface pixels, origin top left
//   nativeTouchCancelled()
//   nativeBackKey()
//   nativeOnPause(), nativeOnResume()                     the activity leaves / regains the screen
//
// Resources are read through eng::FileUtils from the folder the host names.
// On a device they are inside the package's assets: nativeSetAssetManager
// installs an eng::FileSource that serves them (AndroidAssetSource), and the
// resource folder is then a folder of the assets ("" for their top).
//
// Both builds (the NDK's and the Linux one of the JVM harness) draw with the
// GLES 2.0 renderer in the context current when nativeInit is called (the surface's on a
// device; in the JVM harness an offscreen one, or none, and then nothing is
// drawn). A device may drop that context while the activity is paused and
// make a new one: the host calls nativeInit again, which leaves the game as it
// is but has the renderer make its GL objects again in the new context.
#include "App/ZVNApplication.h"
#include "platform/android/AndroidAssetSource.h"
#include "platform/android/AndroidPlatform.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/View.h"
#include "platform/android/Jni.h"

#include <jni.h>

#include "render/GLES2Renderer.h"

#include <EGL/egl.h>
#if defined(__ANDROID__)
#include <android/asset_manager_jni.h>
#endif

#include <memory>
#include <string>

namespace {

constexpr jint kJniVersion = 0x10004;  // JNI_VERSION_1_4

std::unique_ptr<eng::AndroidPlatform>& installedPlatform()
{
    static std::unique_ptr<eng::AndroidPlatform> platform;
    return platform;
}

// Whether the installed platform has the host's folders (not a stand-in).
bool& pathsFromHost()
{
    static bool fromHost = false;
    return fromHost;
}

void installPlatform(const std::string& dataDir)
{
    eng::setPlatform(nullptr);
    installedPlatform() = std::make_unique<eng::AndroidPlatform>(dataDir);
    eng::setPlatform(installedPlatform().get());
}

// On the GL thread at each nativeInit: the first context makes the renderer,
// a later one that lacks the renderer's objects (a new context: the host asks
// to keep its context across pauses, but a device may not) has them made
// again before the next frame; the same context changes nothing.
void useCurrentContext()
{
    static std::unique_ptr<eng::GLES2Renderer> renderer;
    if (eglGetCurrentContext() == EGL_NO_CONTEXT) {
        eng::log("TobrixRenderer.nativeInit: no GL context is current on this thread; nothing is drawn");
        return;
    }
    if (renderer) {
        renderer->adoptCurrentContext();
        return;
    }
    renderer = std::make_unique<eng::GLES2Renderer>();
    eng::Director::instance().setRenderer(renderer.get());
}

// Entries that need the log before the host named its folders get a stand-in
// platform; nativeSetPaths replaces it as long as the game has not started.
void ensurePlatform(const char* entry)
{
    if (installedPlatform()) return;
    installPlatform("");
    eng::log("TobrixRenderer.%s: no paths from the host yet; settings go to the working folder", entry);
}

// Input and frames before the application exists have nothing to reach.
bool started() { return eng::Application::shared() != nullptr; }

eng::Point toDesign(jfloat x, jfloat y) { return eng::View::shared().convertToDesign(eng::Point(x, y)); }

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/)
{
    eng::JniHelper::setJavaVM(vm);
    return kJniVersion;
}

JNIEXPORT void JNICALL Java_org_tobrix_engine_TobrixRenderer_nativeSetPaths(JNIEnv* env, jobject /*thiz*/,
                                                                            jstring dataDir, jstring resourceDir)
{
    if (pathsFromHost() || started()) {
        // The activity was re-created while the process lived: the first folders stay.
        eng::log("TobrixRenderer.nativeSetPaths: paths already set, keeping %s",
                 installedPlatform() ? installedPlatform()->dataDir().c_str() : "");
        return;
    }
    installPlatform(eng::JniHelper::jstringToString(env, dataDir));
    pathsFromHost() = true;
    eng::FileUtils::instance().setResourceRoot(eng::JniHelper::jstringToString(env, resourceDir));
}

JNIEXPORT void JNICALL Java_org_tobrix_engine_TobrixRenderer_nativeSetAssetManager(JNIEnv* env, jobject /*thiz*/,
                                                                                   jobject assetManager)
{
    ensurePlatform("nativeSetAssetManager");
#if defined(__ANDROID__)
    // The native manager is valid only while the Java one lives: keep it for good.
    static jobject kept = nullptr;
    if (!kept) kept = env->NewGlobalRef(assetManager);
    AAssetManager* manager = AAssetManager_fromJava(env, kept);
    if (!manager) {
        eng::log("TobrixRenderer.nativeSetAssetManager: no asset manager, resources come from the folder");
        return;
    }
    eng::FileUtils::instance().setFileSource(std::make_unique<eng::AndroidAssetSource>(manager));
#else
    (void)env;
    (void)assetManager;
    eng::log(
        "TobrixRenderer.nativeSetAssetManager: package assets exist only on a device; resources come from the folder");
#endif
}

JNIEXPORT void JNICALL Java_org_tobrix_engine_TobrixRenderer_nativeInit(JNIEnv* /*env*/, jobject /*thiz*/, jint width,
                                                                        jint height)
{
    // The surface was re-created while the process lived: the game runs on,
    // only the renderer learns of the context. (The engine's director holds the
    // shared view from the start, so the application, made once below, is what
    // tells a first call from a later one.)
    if (started()) {
        useCurrentContext();
        return;
    }
    ensurePlatform("nativeInit");
    eng::View::shared().setFrameSize(static_cast<float>(width), static_cast<float>(height));
    useCurrentContext();
    new ZVNApplication();  // lives until the process ends; Application::shared() reaches it
    eng::Application::shared()->run();
}

JNIEXPORT void JNICALL Java_org_tobrix_engine_TobrixRenderer_nativeRender(JNIEnv* /*env*/, jobject /*thiz*/, jfloat dt)
{
    if (!started()) return;
    eng::Director::instance().mainLoop(dt);
}

JNIEXPORT void JNICALL Java_org_tobrix_engine_TobrixRenderer_nativeTouchBegan(JNIEnv* /*env*/, jobject /*thiz*/,
                                                                              jfloat x, jfloat y)
{
    if (!started()) return;
    eng::Director::instance().getTouchDispatcher().touchBegan(toDesign(x, y));
}

JNIEXPORT void JNICALL Java_org_tobrix_engine_TobrixRenderer_nativeTouchMoved(JNIEnv* /*env*/, jobject /*thiz*/,
                                                                              jfloat x, jfloat y)
{
    if (!started()) return;
    eng::Director::instance().getTouchDispatcher().touchMoved(toDesign(x, y));
}

JNIEXPORT void JNICALL Java_org_tobrix_engine_TobrixRenderer_nativeTouchEnded(JNIEnv* /*env*/, jobject /*thiz*/,
                                                                              jfloat x, jfloat y)
{
    if (!started()) return;
    eng::Director::instance().getTouchDispatcher().touchEnded(toDesign(x, y));
}

JNIEXPORT void JNICALL Java_org_tobrix_engine_TobrixRenderer_nativeTouchCancelled(JNIEnv* /*env*/, jobject /*thiz*/)
{
    if (!started()) return;
    eng::Director::instance().getTouchDispatcher().touchCancelled();
}

JNIEXPORT void JNICALL Java_org_tobrix_engine_TobrixRenderer_nativeBackKey(JNIEnv* /*env*/, jobject /*thiz*/)
{
    if (!started()) return;
    eng::Director::instance().getKeypadDispatcher().backKeyPressed();
}

JNIEXPORT void JNICALL Java_org_tobrix_engine_TobrixRenderer_nativeOnPause(JNIEnv* /*env*/, jobject /*thiz*/)
{
    if (!started()) return;
    eng::Application::shared()->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_org_tobrix_engine_TobrixRenderer_nativeOnResume(JNIEnv* /*env*/, jobject /*thiz*/)
{
    if (!started()) return;
    eng::Application::shared()->applicationWillEnterForeground();
}

}  // extern "C"
