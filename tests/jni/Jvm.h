#pragma once

#include <jni.h>

#include <string>

namespace drev::test {

// The one JVM of the test program, made before the first case (a process gets only one) on the main
// thread, with the test's Java classes on its class path and the JNI checks on.
struct Jvm {
    static JavaVM* vm();
    static JNIEnv* env();               // the main thread's
    static const std::string& error();  // why there is no JVM, when there is none

    // What the JVM printed (its -Xcheck:jni warnings among it) since the last Take.
    static std::string TakeOutput();
};

}  // namespace drev::test
