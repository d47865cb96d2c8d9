#include "tests/jni/Jvm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <utility>

namespace drev::test {

namespace {

struct State {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    std::string error;
    std::mutex outputMutex;  // the JVM's own threads print too
    std::string output;
};

State& state() {
    static State s;
    return s;
}

// The JVM's printing comes here, so that a case can see the checks' warnings; it is echoed as well.
jint JNICALL Print(FILE* stream, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char line[4096];
    const int n = std::vsnprintf(line, sizeof line, format, copy);
    va_end(copy);
    if (n > 0) {
        std::lock_guard lock(state().outputMutex);
        state().output.append(line, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof line - 1));
    }
    return std::vfprintf(stream, format, args);
}

class JvmEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        State& s = state();
        std::string classPath = "-Djava.class.path=" DREV_JNI_CLASSES;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            // Every JNI call checked: a pending exception not looked at, local references beyond a
            // frame's capacity, a wrong thread's JNIEnv all show as warnings or stop the program.
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            // The JVM leaves the process's signals (the test runner's interrupts) alone.
            {const_cast<char*>("-Xrs"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&Print)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        void* env = nullptr;
        const jint result = JNI_CreateJavaVM(&s.vm, &env, &args);
        if (result != JNI_OK) {
            s.vm = nullptr;
            s.error = "JNI_CreateJavaVM failed with " + std::to_string(result);
            return;
        }
        s.env = static_cast<JNIEnv*>(env);
    }

    void TearDown() override {
        State& s = state();
        if (s.vm) s.vm->DestroyJavaVM();
        s.vm = nullptr;
        s.env = nullptr;
    }
};

[[maybe_unused]] ::testing::Environment* const kJvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

}  // namespace

}  // namespace drev::test

#if defined(__SANITIZE_ADDRESS__)
// The JVM keeps what it allocates until the process ends, and some of it for good: those are not the program's
// leaks, which LeakSanitizer still looks for.
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }
#endif

namespace drev::test {

JavaVM* Jvm::vm() { return state().vm; }
JNIEnv* Jvm::env() { return state().env; }
const std::string& Jvm::error() { return state().error; }

std::string Jvm::TakeOutput() {
    std::lock_guard lock(state().outputMutex);
    return std::exchange(state().output, std::string());
}

}  // namespace drev::test
