// The JNI bridge: the Java VM kept at load time and static-method look-ups.
#include "platform/android/Jni.h"

#include "engine/Log.h"

namespace eng {
namespace {
// Shared by all threads: a JavaVM pointer is valid process-wide, while a JNIEnv belongs to one
// thread and is therefore fetched anew by getEnv.
JavaVM* gJavaVM = nullptr;
}

void JniHelper::setJavaVM(JavaVM* vm) { gJavaVM = vm; }

JavaVM* JniHelper::getJavaVM() { return gJavaVM; }

JNIEnv* JniHelper::getEnv()
{
    if (!gJavaVM) {
        log("JniHelper: no Java VM");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint state = gJavaVM->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (state == JNI_OK) return env;
    // GetEnv reports a thread the VM does not know yet as detached; attaching it fills env.
    if (state == JNI_EDETACHED) {
        if (gJavaVM->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) return env;
        log("JniHelper: cannot attach the thread to the Java VM");
        return nullptr;
    }
    log("JniHelper: cannot get the JNI environment (error %d)", static_cast<int>(state));
    return nullptr;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature)
{
    // Cleared first, so that after a failure the caller finds null fields and no stale reference
    // to delete.
    info = JniMethodInfo{};
    if (!className || !methodName || !signature) return false;
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass classID = env->FindClass(className);
    if (!classID) {
        log("JniHelper: class %s not found", className);
        // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        env->ExceptionClear();
        return false;
    }
    jmethodID methodID = env->GetStaticMethodID(classID, methodName, signature);
    if (!methodID) {
        log("JniHelper: static method %s%s of %s not found", methodName, signature, className);
        env->ExceptionClear();
        // The caller gets the class reference only on success, so here it must be released.
        env->DeleteLocalRef(classID);
        return false;
    }
    info.env = env;
    info.classID = classID;
    info.methodID = methodID;
    return true;
}

bool JniHelper::clearPendingException(JNIEnv* env, const char* context)
{
    if (!env || !env->ExceptionCheck()) return false;
    log("JniHelper: Java exception in %s", context ? context : "a JNI call");
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

std::string JniHelper::jstringToString(JNIEnv* env, jstring s)
{
    if (!env || !s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) {
        // Null means the VM ran out of memory and left an exception pending.
        env->ExceptionClear();
        return {};
    }
    // Copied before the release, which ends the life of chars.
    std::string text(chars);
    env->ReleaseStringUTFChars(s, chars);
    return text;
}

}  // namespace eng
