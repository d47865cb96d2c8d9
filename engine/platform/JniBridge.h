#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/JavaBridge.h"

// jni.h stays out of the engine's headers: the environment is only passed through here. The NDK and the
// JDK name its C++ type differently.
#ifdef __ANDROID__
struct _JNIEnv;
namespace drev {
using JniEnv = _JNIEnv;
}
#else
struct JNIEnv_;
namespace drev {
using JniEnv = JNIEnv_;
}
#endif

namespace drev {

// The Java bridge over JNI: the real thing on the phone, where SDL hands out the JNIEnv of its main thread
// (SDL_AndroidGetJNIEnv); built wherever jni.h is found, so a desktop JVM tests it.
//
// Methods are found by name the way Java picks an overload: among the public methods (inherited ones too)
// whose parameters take the arguments (a text goes to String, CharSequence, Object...; an object to any type
// it is an instance of; a null object to any reference type), the most specific one. A method returning a
// primitive or void gives a null object.
//
// Texts cross as UTF-16 (NewString, GetStringChars), never as JNI's modified UTF-8, so every character and an
// embedded NUL arrive exactly; invalid UTF-8 becomes U+FFFD, and so does a lone surrogate coming back.
//
// A call fails, and gives null (or an empty text, or no text), when a class, field or method is missing or
// the Java side throws: the exception is cleared and logged as one line with its class and message. failed()
// and lastError() tell the last call's outcome.
//
// Every call runs in a local reference frame of its own, so no local reference outlives it. Objects handed
// back are global references behind the handles; a handle stays valid until Release or the bridge's end.
// The same Java object always comes back as the same handle (the builders' `return this` adds none).
//
// Threads: a JNIEnv belongs to one thread, and so does the bridge: the thread that created it. A call from
// any other thread is refused without touching Java: it gives null, counts in refusedCalls() and writes one
// line to standard error (the game log belongs to the main thread). Destroy the bridge on its own thread.
class JniBridge final : public JavaBridge {
public:
    explicit JniBridge(JniEnv* env);
    ~JniBridge() override;
    JniBridge(const JniBridge&) = delete;
    JniBridge& operator=(const JniBridge&) = delete;

    JavaObject NewObject(const std::string& className) override;
    // A null field reads as an empty text.
    std::string GetStaticString(const std::string& className, const std::string& field) override;
    JavaObject GetStaticObject(const std::string& className, const std::string& field) override;
    JavaObject CallStatic(const std::string& className, const std::string& method,
                          const std::vector<JavaArg>& args) override;
    JavaObject Call(JavaObject target, const std::string& method, const std::vector<JavaArg>& args) override;

    // Calls of methods returning a String: no text for a null result (or a failure, as failed() tells).
    std::optional<std::string> CallStaticText(const std::string& className, const std::string& method,
                                              const std::vector<JavaArg>& args);
    std::optional<std::string> CallText(JavaObject target, const std::string& method, const std::vector<JavaArg>& args);

    // Lets the Java object behind a handle go; the handle no longer works.
    void Release(JavaObject object);
    std::size_t handleCount() const;

    // The last call's outcome on the bridge's own thread.
    bool failed() const;
    const std::string& lastError() const;
    // Calls refused for coming from another thread; safe to read from any thread.
    std::uint64_t refusedCalls() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace drev
