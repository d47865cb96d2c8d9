#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/JniBridge.h"
#include "tests/jni/Jvm.h"

namespace drev {
namespace {

using test::Jvm;

constexpr const char* kProbe = "com.drevmark.test.Probe";
constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kActivity = "android.app.Activity";

class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Jvm::env(), nullptr) << Jvm::error();
        Log::SetEcho(false);
        bridge = std::make_unique<JniBridge>(Jvm::env());
        bridge->CallStatic(kProbe, "reset", {});
        bridge->CallStatic(kActivity, "reset", {});
        ASSERT_FALSE(bridge->failed()) << bridge->lastError();
        Log::Clear();
        Jvm::TakeOutput();
    }

    void TearDown() override {
        bridge.reset();
        Log::SetEcho(true);
        // -Xcheck:jni warns of an exception left unchecked and of local references piling up.
        const std::string printed = Jvm::TakeOutput();
        EXPECT_EQ(printed.find("WARNING"), std::string::npos) << printed;
    }

    std::string Echo(const std::string& text) {
        return bridge->CallStaticText(kProbe, "echo", {text}).value_or("<none>");
    }

    std::unique_ptr<JniBridge> bridge;
};

// Texts cross as UTF-16, so whatever Java holds is the text's own characters: what JNI's modified UTF-8
// would mangle (characters past the basic plane, NUL) arrives and comes back exactly.
TEST_F(JniBridgeTest, TextsCrossBothWaysExactly) {
    struct Case {
        std::string text;
        std::string units;  // UTF-16, as Java sees it
    };
    const std::vector<Case> cases = {
        {"share", "0073 0068 0061 0072 0065"},
        {"", ""},
        {"h\xC3\xA9", "0068 00e9"},                 // two bytes
        {"\xE2\x82\xAC\xE4\xB8\xAD", "20ac 4e2d"},  // three bytes
        {"\xF0\x9F\x98\x80", "d83d de00"},          // past the basic plane: a surrogate pair
        {"a\xF0\x9F\x8E\xAF"
         "b\xF4\x8F\xBF\xBF",
         "0061 d83c dfaf 0062 dbff dfff"},
        {std::string("a\0b", 3), "0061 0000 0062"},  // an embedded NUL
        {std::string("\0", 1), "0000"},
        {std::string("\xF0\x9F\x98\x80\0\n", 6), "d83d de00 0000 000a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(bridge->CallStaticText(kProbe, "units", {c.text}), c.units);
        EXPECT_EQ(Echo(c.text), c.text);
        EXPECT_EQ(bridge->GetStaticString(kProbe, "lastText"), c.text);
        // And from Java's own units back to UTF-8.
        EXPECT_EQ(bridge->CallStaticText(kProbe, "fromUnits", {c.units}), c.text);
        EXPECT_FALSE(bridge->failed()) << bridge->lastError();
    }
}

// What is no character either way becomes U+FFFD, never a NUL or a half character.
TEST_F(JniBridgeTest, TextsThatAreNoCharactersBecomeReplacements) {
    struct Case {
        std::string text;
        std::string units;
    };
    const std::vector<Case> toJava = {
        {"a\xFF"
         "b",
         "0061 fffd 0062"},
        {"\xC0\x80", "fffd fffd"},                                      // modified UTF-8's NUL is no UTF-8
        {"\xED\xA0\xBD\xED\xB8\x80", "fffd fffd fffd fffd fffd fffd"},  // a surrogate pair written as UTF-8
        {"\xE2\x82", "fffd fffd"},                                      // cut short
        {"\xF4\x90\x80\x80", "fffd fffd fffd fffd"},                    // past U+10FFFF
        {"\x80x", "fffd 0078"},
    };
    for (const Case& c : toJava) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(bridge->CallStaticText(kProbe, "units", {c.text}), c.units);
    }
    const std::vector<Case> fromJava = {
        {"a\xEF\xBF\xBD"
         "b",
         "0061 d800 0062"},                         // a lone high surrogate
        {"\xEF\xBF\xBD", "dc00"},                   // a lone low one
        {"\xEF\xBF\xBD\xEF\xBF\xBD", "de00 d83d"},  // a pair the wrong way round
    };
    for (const Case& c : fromJava) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(bridge->CallStaticText(kProbe, "fromUnits", {c.units}), c.text);
    }
}

// A null result is no failure: an empty handle, no text, an empty static text.
TEST_F(JniBridgeTest, NullResultsAreEmptyAndNoFailure) {
    EXPECT_EQ(bridge->CallStatic(kProbe, "nullObject", {}), JavaObject{});
    EXPECT_FALSE(bridge->failed());
    EXPECT_EQ(bridge->CallStaticText(kProbe, "nullText", {}), std::nullopt);
    EXPECT_FALSE(bridge->failed());
    EXPECT_EQ(bridge->GetStaticString(kProbe, "nothing"), "");
    EXPECT_FALSE(bridge->failed());
    EXPECT_EQ(bridge->GetStaticObject(kProbe, "nothingObject"), JavaObject{});
    EXPECT_FALSE(bridge->failed());
    // Methods with nothing or a primitive to give back.
    EXPECT_EQ(bridge->CallStatic(kProbe, "nothingBack", {}), JavaObject{});
    EXPECT_EQ(bridge->CallStatic(kProbe, "length", {std::string("four")}), JavaObject{});
    EXPECT_FALSE(bridge->failed());
    // A null argument goes to Java as null.
    JavaObject probe = bridge->NewObject(kProbe);
    EXPECT_EQ(bridge->CallText(probe, "describe", {JavaObject{}}), "null");
    EXPECT_EQ(bridge->CallText(probe, "describe", {std::string("x")}), "java.lang.String");
    EXPECT_EQ(Log::Lines().size(), 0u);
}

// A throw on the Java side, or a name that is not there, fails that one call with one log line; the
// bridge goes on working.
TEST_F(JniBridgeTest, FailuresAreOneLogLineAndTheBridgeGoesOn) {
    JavaObject probe = bridge->NewObject(kProbe);
    JavaObject released = bridge->NewObject(kProbe);
    bridge->Release(released);
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"a throw",
         [&] { EXPECT_EQ(bridge->CallStatic(kProbe, "fail", {std::string("boom \xF0\x9F\x92\xA5")}), JavaObject{}); },
         "com.drevmark.test.Probe.fail threw java.lang.IllegalStateException: boom \xF0\x9F\x92\xA5"},
        {"a checked throw", [&] { EXPECT_EQ(bridge->CallStaticText(kProbe, "failChecked", {}), std::nullopt); },
         "com.drevmark.test.Probe.failChecked threw java.io.IOException: the disk is gone"},
        {"a throw without message", [&] { bridge->CallStatic(kProbe, "failWithoutMessage", {}); },
         "threw java.lang.UnsupportedOperationException"},
        {"a throwing constructor", [&] { EXPECT_EQ(bridge->NewObject("com.drevmark.test.Broken"), JavaObject{}); },
         "new com.drevmark.test.Broken threw java.lang.IllegalArgumentException: not assembled"},
        {"a missing class", [&] { EXPECT_EQ(bridge->NewObject("com.drevmark.Missing"), JavaObject{}); },
         "new com.drevmark.Missing threw java.lang.NoClassDefFoundError: com/drevmark/Missing"},
        {"a missing text field", [&] { EXPECT_EQ(bridge->GetStaticString(kProbe, "missing"), ""); },
         "get com.drevmark.test.Probe.missing threw java.lang.NoSuchFieldError: missing"},
        {"a text field of another type", [&] { EXPECT_EQ(bridge->GetStaticString(kProbe, "answer"), ""); },
         "threw java.lang.NoSuchFieldError: answer"},
        {"a missing object field", [&] { EXPECT_EQ(bridge->GetStaticObject(kProbe, "missing"), JavaObject{}); },
         "threw java.lang.NoSuchFieldException: missing"},
        {"a primitive field", [&] { EXPECT_EQ(bridge->GetStaticObject(kProbe, "answer"), JavaObject{}); },
         "get com.drevmark.test.Probe.answer: no static object field"},
        {"an instance field", [&] { EXPECT_EQ(bridge->GetStaticObject(kProbe, "instanceText"), JavaObject{}); },
         "no static object field"},
        {"a missing method", [&] { bridge->CallStatic(kProbe, "missing", {}); },
         "com.drevmark.test.Probe.missing: no public static method missing takes these 0 arguments"},
        {"arguments that fit no overload", [&] { bridge->CallStatic(kProbe, "echo", {probe}); },
         "no public static method echo takes these 1 argument"},
        {"an instance method called statically", [&] { bridge->CallStatic(kProbe, "self", {}); },
         "no public static method self"},
        {"a static method called on an object", [&] { bridge->Call(probe, "echo", {std::string("x")}); },
         "no public method echo"},
        {"a null where Java uses the text", [&] { bridge->CallStatic(kProbe, "length", {JavaObject{}}); },
         "com.drevmark.test.Probe.length threw java.lang.NullPointerException"},
        {"only a primitive parameter", [&] { bridge->CallStatic(kProbe, "twice", {std::string("2")}); },
         "no public static method twice takes these 1 argument"},
        {"two overloads fit as well",
         [&] {
             bridge->Call(probe, "pick", {std::string("x"), JavaObject{}});
         },
         "2 overloads of pick take these 2 arguments"},
        {"a call on null", [&] { bridge->Call(JavaObject{}, "self", {}); }, "#0.self: called on null"},
        {"a released handle", [&] { bridge->Call(released, "self", {}); }, "is no Java object"},
        {"a released handle as argument", [&] { bridge->CallText(probe, "describe", {released}); },
         "is no Java object"},
        {"a result that is no text", [&] { EXPECT_EQ(bridge->CallStaticText(kProbe, "notText", {}), std::nullopt); },
         "the result is no String"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        c.call();
        EXPECT_TRUE(bridge->failed());
        EXPECT_NE(bridge->lastError().find(c.logged), std::string::npos) << bridge->lastError();
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(Log::Lines()[0], "Java bridge: " + bridge->lastError());
        // The exception is gone and the next call works.
        EXPECT_EQ(Echo("after"), "after");
        EXPECT_FALSE(bridge->failed()) << bridge->lastError();
    }
}

// The overload Java itself would choose, and the same object always as the same handle.
TEST_F(JniBridgeTest, OverloadsAndHandles) {
    JavaObject intent = bridge->NewObject(kIntent);
    // A text fits putExtra(String, String), (String, CharSequence) and (String, Serializable): String wins.
    EXPECT_EQ(bridge->Call(intent, "putExtra", {std::string("k"), std::string("v")}), intent);
    EXPECT_EQ(bridge->GetStaticString(kIntent, "lastPutExtra"), "String");
    // A null fits every reference overload but String is the most specific still.
    EXPECT_EQ(bridge->Call(intent, "putExtra", {std::string("k"), JavaObject{}}), intent);
    EXPECT_EQ(bridge->GetStaticString(kIntent, "lastPutExtra"), "String");
    // An intent is none of String, CharSequence and Serializable: no overload takes it.
    EXPECT_EQ(bridge->Call(intent, "putExtra", {std::string("k"), intent}), JavaObject{});
    EXPECT_TRUE(bridge->failed());

    JavaObject probe = bridge->NewObject(kProbe);
    EXPECT_EQ(bridge->CallText(probe, "join", {std::string("a"), std::string("b")}), "a+b");
    EXPECT_EQ(bridge->Call(probe, "self", {}), probe);
    JavaObject other = bridge->Call(probe, "other", {});
    EXPECT_TRUE(other);
    EXPECT_NE(other, probe);
    EXPECT_NE(bridge->NewObject(kProbe), probe);
    EXPECT_EQ(bridge->GetStaticObject("com.drevmark.engine.Player", "currentActivity"),
              bridge->GetStaticObject("com.drevmark.engine.Player", "currentActivity"));

    const std::size_t before = bridge->handleCount();
    bridge->Release(other);
    EXPECT_EQ(bridge->handleCount(), before - 1);
    bridge->Release(other);  // a second time changes nothing
    EXPECT_EQ(bridge->handleCount(), before - 1);
    EXPECT_EQ(bridge->Call(probe, "self", {}), probe);
}

// The game's share, call for call, against classes with the phone's signatures.
TEST_F(JniBridgeTest, TheGamesShareReachesTheActivity) {
    JavaBridge& java = *bridge;
    const std::string message = "I challenge you \xF0\x9F\x8E\xAF\nCheers";
    JavaObject intent = java.NewObject(kIntent);
    EXPECT_EQ(java.Call(intent, "setAction", {java.GetStaticString(kIntent, "ACTION_SEND")}), intent);
    EXPECT_EQ(java.Call(intent, "setType", {std::string("text/plain")}), intent);
    java.Call(intent, "putExtra", {java.GetStaticString(kIntent, "EXTRA_SUBJECT"), std::string("Drevmark")});
    java.Call(intent, "putExtra", {java.GetStaticString(kIntent, "EXTRA_TEXT"), message});
    JavaObject activity = java.GetStaticObject(kJavaPlayerClass, kJavaCurrentActivity);
    JavaObject chooser = java.CallStatic(kIntent, "createChooser", {intent, std::string("Share your high score")});
    EXPECT_TRUE(activity);
    EXPECT_TRUE(chooser);
    EXPECT_EQ(java.Call(activity, "startActivity", {chooser}), JavaObject{});
    EXPECT_FALSE(bridge->failed()) << bridge->lastError();

    EXPECT_EQ(bridge->CallStaticText(kActivity, "lastShared", {}),
              "Share your high score | android.intent.action.SEND text/plain android.intent.extra.SUBJECT=Drevmark "
              "android.intent.extra.TEXT=" +
                  message);
    EXPECT_EQ(bridge->CallText(intent, "getStringExtra", {std::string("android.intent.extra.TEXT")}), message);
    EXPECT_EQ(Log::Lines().size(), 0u);
}

// Every call's local references go with it: a long run of calls leaves nothing behind, and the handles do
// not grow when the same objects come back.
TEST_F(JniBridgeTest, ManyCallsLeaveNoReferencesBehind) {
    // First, that the checks see local references piling up at all.
    JNIEnv* env = Jvm::env();
    ASSERT_EQ(env->PushLocalFrame(16), 0);
    for (int i = 0; i < 64; ++i) env->NewStringUTF("leak");
    env->NewStringUTF("one more, for the check to run after the last");
    env->PopLocalFrame(nullptr);
    ASSERT_NE(Jvm::TakeOutput().find("WARNING: JNI local refs"), std::string::npos);

    JavaObject intent = bridge->NewObject(kIntent);
    JavaObject probe = bridge->NewObject(kProbe);
    const std::size_t handles = bridge->handleCount();
    constexpr int kCalls = 100000;
    int failures = 0;
    for (int i = 0; i < kCalls; ++i) {
        switch (i % 5) {
            case 0: bridge->CallStatic(kProbe, "tick", {}); break;
            case 1: bridge->Call(intent, "putExtra", {std::string("n"), std::to_string(i)}); break;
            case 2: bridge->GetStaticString(kIntent, "EXTRA_TEXT"); break;
            case 3: bridge->CallText(probe, "describe", {intent}); break;
            case 4: bridge->Release(bridge->NewObject(kProbe)); break;
        }
        failures += bridge->failed();
    }
    EXPECT_EQ(failures, 0) << bridge->lastError();
    EXPECT_EQ(bridge->handleCount(), handles);
    EXPECT_EQ(bridge->CallStaticText(kProbe, "counted", {}), std::to_string(kCalls / 5));
    EXPECT_EQ(bridge->CallText(intent, "getStringExtra", {std::string("n")}), std::to_string(kCalls - 4));
}

// A bridge belongs to the thread that made it: from any other it refuses, without touching Java. A thread
// attached to the JVM makes a bridge of its own.
TEST_F(JniBridgeTest, OtherThreadsAreRefused) {
    JavaObject probe = bridge->NewObject(kProbe);
    std::vector<bool> empty;
    std::thread other([&] {
        empty.push_back(!bridge->NewObject(kProbe));
        empty.push_back(!bridge->CallStatic(kProbe, "tick", {}));
        empty.push_back(!bridge->Call(probe, "self", {}));
        empty.push_back(bridge->GetStaticString(kIntent, "EXTRA_TEXT").empty());
        empty.push_back(!bridge->GetStaticObject(kJavaPlayerClass, kJavaCurrentActivity));
        empty.push_back(!bridge->CallStaticText(kProbe, "echo", {std::string("x")}));
        bridge->Release(probe);
    });
    other.join();
    EXPECT_EQ(empty, std::vector<bool>(6, true));
    EXPECT_EQ(bridge->refusedCalls(), 7u);
    EXPECT_EQ(bridge->CallStaticText(kProbe, "counted", {}), "0");
    EXPECT_EQ(bridge->Call(probe, "self", {}), probe);  // the release was refused too
    EXPECT_FALSE(bridge->failed());

    std::optional<std::string> fromAttached;
    std::thread attached([&] {
        JNIEnv* env = nullptr;
        if (Jvm::vm()->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return;
        {
            JniBridge own(env);
            own.CallStatic(kProbe, "tick", {});
            fromAttached = own.CallStaticText(kProbe, "counted", {});
        }
        Jvm::vm()->DetachCurrentThread();
    });
    attached.join();
    EXPECT_EQ(fromAttached, "1");
}

}  // namespace
}  // namespace drev
