// The JNI helper against a scripted virtual machine: thread attachment, class
// and static-method look-ups, exceptions cleared after a failed look-up.
#include "platform/android/Jni.h"
#include "platform/headless/HeadlessPlatform.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A pretend VM with one class, com/example/Host, that has one static method.
struct FakeJvm {
    JNINativeInterface_ envTable{};
    JNIInvokeInterface_ vmTable{};
    // In C++ these two handles forward each call through their `functions` table. Tests compare
    // their addresses with what the helper returns.
    JNIEnv env{};
    JavaVM vm{};

    // Starts detached, so the helper's first request for an environment has to go through
    // AttachCurrentThread.
    bool attached = false;
    int attachCalls = 0;
    // Raised by a failed look-up or by a test directly, and lowered only through ExceptionClear.
    bool pendingException = false;
    int exceptionClears = 0;
    std::vector<jobject> deletedLocalRefs;
    char hostClass = 0;  // its address stands for the class
    char hostMethod = 0;

    // JNI tables hold plain function pointers, so the lambdas below cannot capture and reach their
    // object through this pointer. The last FakeJvm constructed takes it over, so tests keep one
    // alive at a time.
    static FakeJvm* self;

    FakeJvm()
    {
        self = this;
        env.functions = &envTable;
        vm.functions = &vmTable;
        // Leaves `out` untouched while detached, so the helper must act on the return code and not
        // on the pointer.
        vmTable.GetEnv = [](JavaVM*, void** out, jint) -> jint {
            if (!self->attached) return JNI_EDETACHED;
            *out = &self->env;
            return JNI_OK;
        };
        vmTable.AttachCurrentThread = [](JavaVM*, void** out, void*) -> jint {
            ++self->attachCalls;
            self->attached = true;
            *out = &self->env;
            return JNI_OK;
        };
        // Any other class name fails as in a real VM: null comes back and an exception is left
        // pending.
        envTable.FindClass = [](JNIEnv*, const char* name) -> jclass {
            if (std::strcmp(name, "com/example/Host") == 0) return reinterpret_cast<jclass>(&self->hostClass);
            self->pendingException = true;
            return nullptr;
        };
        // Name and signature must both match, so postMsg with "()V" fails just as an unknown name
        // does.
        envTable.GetStaticMethodID = [](JNIEnv*, jclass, const char* name, const char* sig) -> jmethodID {
            if (std::strcmp(name, "postMsg") == 0 && std::strcmp(sig, "(Ljava/lang/String;)V") == 0)
                return reinterpret_cast<jmethodID>(&self->hostMethod);
            self->pendingException = true;
            return nullptr;
        };
        envTable.ExceptionCheck = [](JNIEnv*) -> jboolean { return self->pendingException ? JNI_TRUE : JNI_FALSE; };
        envTable.ExceptionClear = [](JNIEnv*) {
            ++self->exceptionClears;
            self->pendingException = false;
        };
        envTable.ExceptionDescribe = [](JNIEnv*) {};
        envTable.DeleteLocalRef = [](JNIEnv*, jobject ref) { self->deletedLocalRefs.push_back(ref); };
        // A jstring here is really a C string under a cast, so it is handed back as it is and the
        // release below has nothing to free.
        envTable.GetStringUTFChars = [](JNIEnv*, jstring s, jboolean*) -> const char* {
            return reinterpret_cast<const char*>(s);
        };
        envTable.ReleaseStringUTFChars = [](JNIEnv*, jstring, const char*) {};
    }
};
FakeJvm* FakeJvm::self = nullptr;

// Gives the fixture its options as one expression, which the initialiser of platform_ needs.
eng::HeadlessOptions storingIn(const testsupport::TempFolder& folder)
{
    eng::HeadlessOptions options;
    options.dataDir = folder.path();
    return options;
}

// The headless platform records the log lines the helper writes.
class JniTest : public testing::Test {
protected:
    // Drops lines logged while the fixture was built, so a test can compare the whole log.
    void SetUp() override { platform_.clearLog(); }
    // The helper keeps the VM pointer beyond one test. It is reset before jvm_ is destroyed, and
    // the test that expects no VM relies on finding it null.
    void TearDown() override { eng::JniHelper::setJavaVM(nullptr); }
    eng::HeadlessPlatform& platform() { return platform_; }
    const std::vector<std::string>& logLines() const { return platform_.logLines(); }

    // Order matters: platform_ takes its data folder from folder_, so the folder is built first
    // and, as members are destroyed in reverse, removed last.
    testsupport::TempFolder folder_{"tobrix-jni"};
    eng::HeadlessPlatform platform_{storingIn(folder_)};
    FakeJvm jvm_;
};

TEST_F(JniTest, WithoutAVirtualMachineNothingIsFound)
{
    eng::JniMethodInfo info;
    EXPECT_EQ(eng::JniHelper::getEnv(), nullptr);
    EXPECT_FALSE(eng::JniHelper::getStaticMethodInfo(info, "com/example/Host", "postMsg", "(Ljava/lang/String;)V"));
    EXPECT_EQ(info.env, nullptr);
    EXPECT_TRUE(platform().logContains("JniHelper: no Java VM"));
}

TEST_F(JniTest, ADetachedThreadIsAttachedOnce)
{
    eng::JniHelper::setJavaVM(&jvm_.vm);
    EXPECT_EQ(eng::JniHelper::getJavaVM(), &jvm_.vm);
    EXPECT_EQ(eng::JniHelper::getEnv(), &jvm_.env);
    // The second call finds the thread attached through GetEnv, so the count below stays at one.
    EXPECT_EQ(eng::JniHelper::getEnv(), &jvm_.env);
    EXPECT_EQ(jvm_.attachCalls, 1);
}

TEST_F(JniTest, FindsAStaticMethodOfAClass)
{
    eng::JniHelper::setJavaVM(&jvm_.vm);
    eng::JniMethodInfo info;
    ASSERT_TRUE(eng::JniHelper::getStaticMethodInfo(info, "com/example/Host", "postMsg", "(Ljava/lang/String;)V"));
    EXPECT_EQ(info.env, &jvm_.env);
    EXPECT_EQ(info.classID, reinterpret_cast<jclass>(&jvm_.hostClass));
    EXPECT_EQ(info.methodID, reinterpret_cast<jmethodID>(&jvm_.hostMethod));
    EXPECT_TRUE(jvm_.deletedLocalRefs.empty()) << "the caller owns the class reference";
    EXPECT_TRUE(logLines().empty());
}

struct LookupFailure {
    const char* className;
    const char* method;
    const char* signature;
    const char* logLine;
    // True when the class was found but the method was not: the helper then holds a local
    // reference it must delete itself, since the caller gets nothing to release.
    bool classDeleted;
};

TEST_F(JniTest, AFailedLookupIsLoggedAndItsExceptionCleared)
{
    eng::JniHelper::setJavaVM(&jvm_.vm);
    const LookupFailure cases[] = {
        {"com/example/Missing", "postMsg", "()V", "JniHelper: class com/example/Missing not found", false},
        {"com/example/Host", "nope", "(I)V", "JniHelper: static method nope(I)V of com/example/Host not found", true},
        {"com/example/Host", "postMsg", "()V", "JniHelper: static method postMsg()V of com/example/Host not found",
         true},
    };
    for (const LookupFailure& c : cases) {
        SCOPED_TRACE(c.logLine);
        // The cases share one fixture, so the log and the deleted references are emptied each
        // time; otherwise the second case would also see the first one's line.
        platform().clearLog();
        jvm_.deletedLocalRefs.clear();
        eng::JniMethodInfo info;
        EXPECT_FALSE(eng::JniHelper::getStaticMethodInfo(info, c.className, c.method, c.signature));
        EXPECT_EQ(info.methodID, nullptr);
        // Compares the whole log, so a second line about the same failure would fail too.
        EXPECT_EQ(logLines(), std::vector<std::string>{c.logLine});
        EXPECT_FALSE(jvm_.pendingException) << "no exception is left for the next JNI call";
        EXPECT_EQ(jvm_.deletedLocalRefs.size(), c.classDeleted ? 1u : 0u);
    }
}

TEST_F(JniTest, PendingExceptionsAreReportedAndCleared)
{
    // With nothing pending the answer is false; the same call after an exception is raised answers
    // true and lowers the flag.
    EXPECT_FALSE(eng::JniHelper::clearPendingException(&jvm_.env, "showBanner"));
    jvm_.pendingException = true;
    EXPECT_TRUE(eng::JniHelper::clearPendingException(&jvm_.env, "showBanner"));
    EXPECT_FALSE(jvm_.pendingException);
    EXPECT_TRUE(platform().logContains("showBanner"));
    // The literal's own address serves as the jstring, and its multi-byte characters must come
    // through unchanged.
    EXPECT_EQ(eng::JniHelper::jstringToString(&jvm_.env, reinterpret_cast<jstring>(const_cast<char*>("ねこ"))), "ねこ");
    EXPECT_EQ(eng::JniHelper::jstringToString(&jvm_.env, nullptr), "");
}

}  // namespace
