#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace drev {

// A Java object on the other side of the bridge; 0 is null.
struct JavaObject {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const JavaObject&, const JavaObject&) = default;
};

// An argument of a Java call: a text (a java.lang.String) or an object.
using JavaArg = std::variant<std::string, JavaObject>;

// The bridge to the platform's Java classes, as the game uses it: create an instance by class name, read a
// static text field, read a static object field, call static and instance methods with text and object
// arguments. Names are Java's own ("android.content.Intent"). Class, field and method names come from the
// game's code, never from outside input; texts travel as Java strings, never as code.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    virtual JavaObject NewObject(const std::string& className) = 0;
    virtual std::string GetStaticString(const std::string& className, const std::string& field) = 0;
    virtual JavaObject GetStaticObject(const std::string& className, const std::string& field) = 0;
    // Calls returning an object (null for void methods).
    virtual JavaObject CallStatic(const std::string& className, const std::string& method,
                                  const std::vector<JavaArg>& args) = 0;
    virtual JavaObject Call(JavaObject target, const std::string& method, const std::vector<JavaArg>& args) = 0;
};

// The engine's player class on the Java side and its static field with the current activity.
inline constexpr const char* kJavaPlayerClass = "com.drevmark.engine.Player";
inline constexpr const char* kJavaCurrentActivity = "currentActivity";

// Off Android: keeps every call in order, as one line each, and plays the part of the few Android classes
// the game uses, so that tests can check both the exact sequence and what it amounts to (an intent with its
// extras, a chooser started from the activity).
//
// Lines: `new CLASS -> #N`, `get CLASS.FIELD -> "VALUE"` or `-> #N`, `#N.METHOD(ARGS) [-> #M]`,
// `CLASS.METHOD(ARGS) [-> #M]`, with texts quoted (\" \\ \n escaped) and objects as #N.
class RecordingJavaBridge final : public JavaBridge {
public:
    RecordingJavaBridge();

    JavaObject NewObject(const std::string& className) override;
    std::string GetStaticString(const std::string& className, const std::string& field) override;
    JavaObject GetStaticObject(const std::string& className, const std::string& field) override;
    JavaObject CallStatic(const std::string& className, const std::string& method,
                          const std::vector<JavaArg>& args) override;
    JavaObject Call(JavaObject target, const std::string& method, const std::vector<JavaArg>& args) override;

    const std::vector<std::string>& calls() const { return calls_; }

    // A chooser started from the current activity: what the share sheet would offer.
    struct Chooser {
        std::string title;
        std::string action, type;
        std::map<std::string, std::string> extras;
    };
    const std::vector<Chooser>& choosers() const { return choosers_; }

    // How a text shows in the recorded lines.
    static std::string Quote(const std::string& text);

private:
    struct Instance {
        std::string className;
        std::string action, type, title;
        std::map<std::string, std::string> extras;
        JavaObject wrapped;  // the intent a chooser offers
    };
    JavaObject Make(const std::string& className);
    std::string Describe(const std::vector<JavaArg>& args) const;
    Instance* Find(JavaObject o);

    std::vector<std::string> calls_;
    std::vector<Chooser> choosers_;
    std::map<std::uint64_t, Instance> objects_;
    std::uint64_t next_ = 1;
    JavaObject activity_;
};

}  // namespace drev
