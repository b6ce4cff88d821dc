// The JNI bridge: keeps the Java virtual machine and finds static methods.
//
// Part of the Android platform. Everything runs on the engine's main thread;
// the thread is attached to the virtual machine when needed.
#pragma once

#include <jni.h>

#include <string>

namespace eng {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // local reference: the caller deletes it
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment, attaching the thread if needed; null without a VM.
    static JNIEnv* getEnv();
    // Looks up a static method of a class (slash-separated name). On failure
    // logs the class or method that was not found, clears the Java exception
    // the lookup raised and returns false.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    // Logs and clears a pending Java exception; returns whether there was one.
    static bool clearPendingException(JNIEnv* env, const char* context);
    static std::string jstringToString(JNIEnv* env, jstring s);
};

}  // namespace eng
