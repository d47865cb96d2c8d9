/*
 * Calls Java through JNI by class, method and field name, choosing overloads with Java reflection
 * and handing objects out as numbered handles. A call checks the thread, resets the error state
 * and opens a local reference frame, then finds the class or handle, converts the arguments, picks
 * and invokes the method, and turns the result into a handle or a text before the frame closes.
 * Classes, handles and picked overloads outlive the calls as global references in Impl, which also
 * keeps the outcome of the last call. A Java exception is cleared and recorded as that call's
 * failure, and the caller gets a null handle, an empty string or no text. The bridge belongs to
 * the thread that built it and refuses calls from others.
 */
#include "engine/platform/JniBridge.h"

#include <jni.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/core/Log.h"

namespace drev {

namespace {

// "#N", how calls name a handle in the log. Appended rather than `"#" + std::to_string(...)`, which GCC 12's
// release build flags as an overlapping copy (-Wrestrict, a false alarm that -Werror would stop on).
std::string HandleName(JavaObject o) {
    std::string name = "#";
    name += std::to_string(o.id);
    return name;
}

constexpr jint kStaticModifier = 0x0008;  // java.lang.reflect.Modifier.STATIC

// UTF-8 to UTF-16. A byte that starts no valid sequence (a stray continuation, a cut sequence, an overlong
// form, a surrogate, past U+10FFFF) becomes one U+FFFD, and decoding goes on at the next byte.
std::vector<jchar> ToUtf16(const std::string& text) {
    std::vector<jchar> out;
    // A byte yields at most one UTF-16 unit (four bytes make two), so this capacity is enough for
    // any input.
    out.reserve(text.size());
    // The least code point that needs a sequence of each length, indexed by that length. It
    // exposes overlong forms: C0 80 has length 2 and decodes to 0, which is below 0x80, so it is
    // rejected and its two bytes become two U+FFFD.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    std::size_t i = 0;
    while (i < text.size()) {
        // Read as unsigned, since a plain char may be signed and a byte from 0x80 up would then
        // shift and compare as a negative number.
        const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned lead = at(i);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x06 ? 2
                                   : (lead >> 4) == 0x0E ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        // The length check comes before any continuation byte is read, so the loop below stays
        // inside the text even when it ends in the middle of a sequence.
        bool valid = length != 0 && i + length <= text.size();
        char32_t c = 0;
        if (valid) {
            c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
            for (std::size_t k = 1; k < length && valid; ++k) {
                valid = (at(i + k) & 0xC0) == 0x80;
                c = (c << 6) | (at(i + k) & 0x3F);
            }
            valid = valid && c >= kLeast[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            // Step over one byte, not the announced length, so that a good character right after a
            // broken lead byte still decodes.
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            // A code point past U+FFFF takes a surrogate pair. U+1F600 leaves 0xF600 here; its
            // upper ten bits (0x3D) give 0xD83D and its lower ten (0x200) give 0xDE00.
            c -= 0x10000;
            out.push_back(static_cast<jchar>(0xD800 + (c >> 10)));
            out.push_back(static_cast<jchar>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<jchar>(c));
        }
        i += length;
    }
    return out;
}

// UTF-16 to UTF-8; a surrogate without its other half becomes U+FFFD.
std::string ToUtf8(const jchar* units, jsize count) {
    std::string out;
    out.reserve(static_cast<std::size_t>(count));
    for (jsize i = 0; i < count; ++i) {
        char32_t c = units[i];
        // The next unit is looked at only after i + 1 < count holds, so a high surrogate at the
        // very end falls through to the branch for lone ones.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A local reference frame for one call: whatever the call made locally goes when it ends.
class LocalFrame {
public:
    // A failed push leaves an OutOfMemoryError pending, which is why callers check for an
    // exception right after making a frame.
    LocalFrame(JNIEnv* env, std::size_t capacity)
        : env_(env), pushed_(env->PushLocalFrame(static_cast<jint>(capacity)) == 0) {}
    ~LocalFrame() {
        // Popping is among the few JNI calls allowed while an exception is pending, so leaving a
        // function early with one is fine. A frame that was not pushed must not be popped, or the
        // one around it would go instead.
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool pushed() const { return pushed_; }
    // Ends the frame early, carrying one reference out to the frame around it.
    jobject Keep(jobject ref) {
        // Cleared first so that the destructor does not pop a second frame. The reference passed
        // in dies with the frame; use the returned one.
        pushed_ = false;
        return env_->PopLocalFrame(ref);
    }

private:
    JNIEnv* env_;
    bool pushed_;
};

// Calls a method by its id: a static one of cls when target is null, else one of target. Only an object
// result is kept (a local reference); a primitive one is dropped.
template <auto Static, auto Instance>
jobject CallReturning(JNIEnv* env, jclass cls, jobject target, jmethodID id, const jvalue* a) {
    // The decltype is not evaluated; it only asks at compile time what the JNI function returns,
    // so that void and the primitive types take the branch without a result.
    if constexpr (std::is_same_v<decltype((env->*Static)(cls, id, a)), jobject>) {
        return target ? (env->*Instance)(target, id, a) : (env->*Static)(cls, id, a);
    } else {
        if (target) (env->*Instance)(target, id, a);
        else (env->*Static)(cls, id, a);
        return nullptr;
    }
}

// What a method returns, and how JNI calls a method returning it.
struct Returns {
    const char* primitive;  // as Class.getName names it; null for any object
    jobject (*call)(JNIEnv* env, jclass cls, jobject target, jmethodID id, const jvalue* a);
};

// The object row must stay first: Pick takes it by index for any type that is not primitive. Void
// has a row of its own because Class.isPrimitive is true for it too.
constexpr Returns kReturns[] = {
    {nullptr, CallReturning<&JNIEnv::CallStaticObjectMethodA, &JNIEnv::CallObjectMethodA>},
    {"void", CallReturning<&JNIEnv::CallStaticVoidMethodA, &JNIEnv::CallVoidMethodA>},
    {"boolean", CallReturning<&JNIEnv::CallStaticBooleanMethodA, &JNIEnv::CallBooleanMethodA>},
    {"byte", CallReturning<&JNIEnv::CallStaticByteMethodA, &JNIEnv::CallByteMethodA>},
    {"char", CallReturning<&JNIEnv::CallStaticCharMethodA, &JNIEnv::CallCharMethodA>},
    {"short", CallReturning<&JNIEnv::CallStaticShortMethodA, &JNIEnv::CallShortMethodA>},
    {"int", CallReturning<&JNIEnv::CallStaticIntMethodA, &JNIEnv::CallIntMethodA>},
    {"long", CallReturning<&JNIEnv::CallStaticLongMethodA, &JNIEnv::CallLongMethodA>},
    {"float", CallReturning<&JNIEnv::CallStaticFloatMethodA, &JNIEnv::CallFloatMethodA>},
    {"double", CallReturning<&JNIEnv::CallStaticDoubleMethodA, &JNIEnv::CallDoubleMethodA>},
};

// The row of a primitive return type by its name, or null for a name no row has.
const Returns* PrimitiveNamed(const std::string& name) {
    for (const Returns& r : kReturns)
        if (r.primitive && name == r.primitive) return &r;
    return nullptr;
}

}  // namespace

struct JniBridge::Impl {
    // A JNIEnv is valid only on the thread it belongs to, so the bridge has to be built on that
    // thread; owner records which one it was.
    JNIEnv* env;
    std::thread::id owner = std::this_thread::get_id();
    // Atomic because the threads that are turned away are the ones that count it up. The other
    // members are plain and belong to the owner thread.
    std::atomic<std::uint64_t> refused{0};
    bool failed = false;
    std::string error;

    // The reflection the overload search uses, found once.
    bool ready = false;
    jclass stringClass = nullptr, classClass = nullptr, methodClass = nullptr, fieldClass = nullptr,
           systemClass = nullptr, throwableClass = nullptr;
    jmethodID classGetMethods{}, classGetField{}, classGetName{}, classIsPrimitive{}, methodGetName{},
        methodGetModifiers{}, methodGetParameterTypes{}, methodGetReturnType{}, methodIsBridge{}, fieldGetModifiers{},
        fieldGetType{}, identityHashCode{}, throwableGetMessage{};

    // Global references by dotted class name. They also keep the classes loaded, which the method
    // ids depend on.
    std::unordered_map<std::string, jclass> classes;
    struct Handle {
        jobject ref;  // global
        jint hash;    // its identity hash, the key in byIdentity
    };
    std::unordered_map<std::uint64_t, Handle> handles;
    // Several ids may share a hash, since identity hashes can collide; IsSameObject settles which
    // one is meant. An id is in here exactly as long as it is in handles.
    std::unordered_multimap<jint, std::uint64_t> byIdentity;
    // Starts at 1 because 0 is the null handle. Ids only go up, so a released one is not given to
    // another object later.
    std::uint64_t next = 1;

    // Overloads already picked, by name and static-ness: for which class and argument classes.
    struct Picked {
        // A global reference, like those in argClasses: the entry outlives the call that made it,
        // and the class must stay loaded for the id to stay valid.
        jclass owner;
        std::vector<jclass> argClasses;  // null for a null argument
        jmethodID id;
        const Returns* returns;
    };
    std::unordered_map<std::string, std::vector<Picked>> picked;

    explicit Impl(JNIEnv* e) : env(e) {
        LocalFrame frame(env, 16);
        if (!frame.pushed()) return;
        const auto global = [&](const char* name) -> jclass {
            // FindClass must not be called with an exception pending, so after the first missing
            // class the remaining lookups are skipped.
            if (env->ExceptionCheck()) return nullptr;  // an earlier one is missing: the bridge is not ready
            jclass local = env->FindClass(name);
            return local ? static_cast<jclass>(env->NewGlobalRef(local)) : nullptr;
        };
        stringClass = global("java/lang/String");
        classClass = global("java/lang/Class");
        methodClass = global("java/lang/reflect/Method");
        fieldClass = global("java/lang/reflect/Field");
        systemClass = global("java/lang/System");
        throwableClass = global("java/lang/Throwable");
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            return;
        }
        // Method ids are not references: they need no release and hold as long as their class is
        // loaded, which the global class references above ensure.
        classGetMethods = env->GetMethodID(classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
        classGetField = env->GetMethodID(classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
        classGetName = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
        classIsPrimitive = env->GetMethodID(classClass, "isPrimitive", "()Z");
        methodGetName = env->GetMethodID(methodClass, "getName", "()Ljava/lang/String;");
        methodGetModifiers = env->GetMethodID(methodClass, "getModifiers", "()I");
        methodGetParameterTypes = env->GetMethodID(methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
        methodGetReturnType = env->GetMethodID(methodClass, "getReturnType", "()Ljava/lang/Class;");
        methodIsBridge = env->GetMethodID(methodClass, "isBridge", "()Z");
        fieldGetModifiers = env->GetMethodID(fieldClass, "getModifiers", "()I");
        fieldGetType = env->GetMethodID(fieldClass, "getType", "()Ljava/lang/Class;");
        identityHashCode = env->GetStaticMethodID(systemClass, "identityHashCode", "(Ljava/lang/Object;)I");
        throwableGetMessage = env->GetMethodID(throwableClass, "getMessage", "()Ljava/lang/String;");
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            return;
        }
        ready = true;
    }

    ~Impl() {
        // The references can be deleted only through the owner's env, so on another thread they
        // are left alone.
        if (std::this_thread::get_id() != owner) {
            std::fprintf(stderr, "Java bridge: destroyed on another thread than its own; its references stay\n");
            return;
        }
        for (auto& [id, h] : handles) env->DeleteGlobalRef(h.ref);
        for (auto& [name, cls] : classes) env->DeleteGlobalRef(cls);
        for (auto& [name, list] : picked)
            for (Picked& p : list) {
                env->DeleteGlobalRef(p.owner);
                for (jclass c : p.argClasses)
                    if (c) env->DeleteGlobalRef(c);
            }
        // Some of these are null when the constructor stopped early.
        for (jclass c : {stringClass, classClass, methodClass, fieldClass, systemClass, throwableClass})
            if (c) env->DeleteGlobalRef(c);
    }

    bool OnOwnThread(const std::string& what) {
        if (std::this_thread::get_id() == owner) return true;
        // A refusal leaves failed and error as they are, because the owner thread may be using
        // them at that moment. The count and the stderr line are its only traces.
        refused.fetch_add(1, std::memory_order_relaxed);
        std::fprintf(stderr, "Java bridge: %s refused: called from another thread than the bridge's own\n",
                     what.c_str());
        return false;
    }

    // The start of a call on the bridge's thread; false (and the call has failed) when it cannot go on.
    bool Begin(const std::string& what) {
        // Reset for each call, so failed() and lastError() speak of the latest call that got past
        // the thread check. Release does not come through here and leaves them unchanged.
        failed = false;
        error.clear();
        if (!ready) return Fail(what + ": the JVM's reflection classes are missing");
        return true;
    }

    bool Fail(std::string message) {
        // The result is false in every case, so that a caller can record the failure and return it
        // in one statement.
        failed = true;
        error = std::move(message);
        Log::Write("Java bridge: " + error);
        return false;
    }

    // After a JNI call that may throw: a pending exception is cleared and logged, and the call has failed.
    bool Threw(const std::string& what) {
        if (!env->ExceptionCheck()) return false;
        jthrowable thrown = env->ExceptionOccurred();
        // Cleared before anything else, because the calls below that ask the exception for its
        // class and message may not run while it is pending.
        env->ExceptionClear();
        std::string kind = "an exception";
        jclass cls = env->GetObjectClass(thrown);
        // GetObjectClass gives a java.lang.Class object, so getName can be called on it like any
        // instance method.
        auto name = static_cast<jstring>(env->CallObjectMethod(cls, classGetName));
        if (env->ExceptionCheck()) env->ExceptionClear();
        else if (name) kind = Text(name);
        env->ExceptionClear();  // Text's own failure leaves the name out, nothing more
        std::string message;
        auto said = static_cast<jstring>(env->CallObjectMethod(thrown, throwableGetMessage));
        if (env->ExceptionCheck()) env->ExceptionClear();
        else if (said) message = ": " + Text(said);
        env->ExceptionClear();
        // Deleted by hand because the frame around belongs to the caller, which may still need its
        // room; DeleteLocalRef accepts null.
        env->DeleteLocalRef(said);
        env->DeleteLocalRef(name);
        env->DeleteLocalRef(cls);
        env->DeleteLocalRef(thrown);
        Fail(what + " threw " + kind + message);
        return true;
    }

    std::string Text(jstring s) {
        // The length is counted in UTF-16 units and passed along, so a U+0000 inside the text does
        // not cut it short. JNI's own UTF functions use a modified UTF-8 that encodes U+0000 and
        // characters past U+FFFF differently, which going through UTF-16 avoids.
        const jsize length = env->GetStringLength(s);
        const jchar* units = env->GetStringChars(s, nullptr);
        if (!units) return {};  // out of memory, pending for the caller to see
        std::string out = ToUtf8(units, length);
        env->ReleaseStringChars(s, units);
        return out;
    }

    jstring NewText(const std::string& text) {
        const std::vector<jchar> units = ToUtf16(text);
        // An empty vector may give a null data pointer, so an empty text points at this unit
        // instead, with length 0.
        static const jchar kNone = 0;
        return env->NewString(units.empty() ? &kNone : units.data(), static_cast<jsize>(units.size()));
    }

    // The class by its Java name, kept once found; null (the call has failed) when there is none.
    jclass Class(const std::string& name, const std::string& what) {
        // Only classes that were found are kept, so a missing one is looked up again next time.
        // The returned reference is owned by the map and must not be deleted by the caller.
        if (auto it = classes.find(name); it != classes.end()) return it->second;
        std::string path = name;
        for (char& c : path)
            if (c == '.') c = '/';
        // FindClass wants slashes: "android.content.Intent" is looked up as
        // "android/content/Intent". When there is no such class it throws, which the next line
        // turns into the call's failure.
        jclass local = env->FindClass(path.c_str());
        if (Threw(what)) return nullptr;
        auto cls = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
        classes.emplace(name, cls);
        return cls;
    }

    // The handle of a local reference: the handle it already has, or a new one on a global reference.
    JavaObject ToHandle(jobject local, const std::string& what) {
        if (!local) return {};
        // The identity hash rather than the object's own hashCode, which a class may override and
        // which may change along with the object's contents.
        const jint hash = env->CallStaticIntMethod(systemClass, identityHashCode, local);
        if (Threw(what)) return {};
        auto [from, to] = byIdentity.equal_range(hash);
        for (auto it = from; it != to; ++it)
            if (env->IsSameObject(handles.at(it->second).ref, local)) return JavaObject{it->second};
        const std::uint64_t id = next++;
        // The local reference dies with the caller's frame; the global one keeps the object alive
        // until Release or the destructor.
        handles.emplace(id, Handle{env->NewGlobalRef(local), hash});
        byIdentity.emplace(hash, id);
        return JavaObject{id};
    }

    // The reference behind a handle; false (the call has failed) for a handle that is not or no longer one.
    bool Resolve(JavaObject o, jobject& ref, const std::string& what) {
        ref = nullptr;
        // The null handle resolves successfully to a null reference, as it is a fine argument.
        // Callers that need a target must check ref themselves.
        if (!o) return true;
        auto it = handles.find(o.id);
        if (it == handles.end()) return Fail(what + ": #" + std::to_string(o.id) + " is no Java object");
        ref = it->second.ref;
        return true;
    }

    bool IsPrimitive(jclass c) { return env->CallBooleanMethod(c, classIsPrimitive) == JNI_TRUE; }

    // 1 when the method is named so, of the right static-ness and takes the arguments; 0 when not; -1 when
    // reflection threw.
    int Fits(jobject m, const std::string& name, bool isStatic, const std::vector<jclass>& argClasses,
             const std::string& what) {
        auto mname = static_cast<jstring>(env->CallObjectMethod(m, methodGetName));
        if (Threw(what)) return -1;
        const std::string found = Text(mname);
        if (Threw(what)) return -1;
        // The name goes first because it rules out most methods before the costlier questions.
        // Early returns leave local references behind, which Pick's frame for each method clears.
        if (found != name) return 0;
        const jint modifiers = env->CallIntMethod(m, methodGetModifiers);
        if (Threw(what)) return -1;
        // A public static method has modifiers 0x0009, and the mask leaves 0x0008. An instance
        // call does not find static methods, nor the other way round.
        if (((modifiers & kStaticModifier) != 0) != isStatic) return 0;
        auto params = static_cast<jobjectArray>(env->CallObjectMethod(m, methodGetParameterTypes));
        if (Threw(what)) return -1;
        // Reflection shows a variable argument list as one array parameter, so it counts as one
        // here.
        if (static_cast<std::size_t>(env->GetArrayLength(params)) != argClasses.size()) return 0;
        for (std::size_t i = 0; i < argClasses.size(); ++i) {
            auto p = static_cast<jclass>(env->GetObjectArrayElement(params, static_cast<jsize>(i)));
            if (Threw(what)) return -1;
            const bool primitive = IsPrimitive(p);
            if (Threw(what)) return -1;
            // Arguments are texts or objects and are not unboxed: an Integer object does not fit
            // an int parameter.
            if (primitive) return 0;
            // A null argument has no class and fits any parameter that is not primitive.
            if (argClasses[i] && !env->IsAssignableFrom(argClasses[i], p)) return 0;
            env->DeleteLocalRef(p);
        }
        return 1;
    }

    // Whether every parameter of a is one of b's types: a is at least as specific as b.
    bool AtLeastAsSpecific(jobject a, jobject b) {
        LocalFrame frame(env, 8);
        // An exception here is left pending for the caller's check.
        auto pa = static_cast<jobjectArray>(env->CallObjectMethod(a, methodGetParameterTypes));
        if (env->ExceptionCheck()) return false;
        auto pb = static_cast<jobjectArray>(env->CallObjectMethod(b, methodGetParameterTypes));
        if (env->ExceptionCheck()) return false;
        // One length serves for both arrays: Pick passes methods that Fits has accepted, so both
        // take as many parameters as there are arguments.
        const jsize n = env->GetArrayLength(pa);
        for (jsize i = 0; i < n; ++i) {
            auto ca = static_cast<jclass>(env->GetObjectArrayElement(pa, i));
            auto cb = static_cast<jclass>(env->GetObjectArrayElement(pb, i));
            const bool fits = env->IsAssignableFrom(ca, cb);
            env->DeleteLocalRef(ca);
            env->DeleteLocalRef(cb);
            if (!fits) return false;
        }
        return true;
    }

    // The overload Java would pick for these argument classes, found once per class and argument classes.
    const Picked* Pick(jclass cls, const std::string& name, bool isStatic, const std::vector<jclass>& argClasses,
                       const std::string& what) {
        // A slash cannot occur in a Java method name, so the suffix cannot clash with another
        // method's key.
        std::vector<Picked>& known = picked[name + (isStatic ? "/static" : "")];
        for (const Picked& p : known) {
            // Two references to one class can differ as pointers, hence IsSameObject. For the
            // argument classes it also matches null with null.
            if (!env->IsSameObject(p.owner, cls)) continue;
            bool same = p.argClasses.size() == argClasses.size();
            for (std::size_t i = 0; same && i < argClasses.size(); ++i)
                same = env->IsSameObject(p.argClasses[i], argClasses[i]);
            if (same) return &p;
        }

        LocalFrame frame(env, 16);
        if (Threw(what)) return nullptr;
        // The public methods, inherited ones included.
        auto all = static_cast<jobjectArray>(env->CallObjectMethod(cls, classGetMethods));
        if (Threw(what)) return nullptr;
        std::vector<jobject> fitting;
        const jsize count = env->GetArrayLength(all);
        for (jsize k = 0; k < count; ++k) {
            // A frame for each method, so that the strings and arrays Fits creates do not pile up
            // over a class with hundreds of methods. Keep carries just the fitting methods out.
            LocalFrame one(env, 16);
            if (Threw(what)) return nullptr;
            jobject m = env->GetObjectArrayElement(all, k);
            const int fits = Fits(m, name, isStatic, argClasses, what);
            if (fits < 0) return nullptr;
            if (fits > 0) fitting.push_back(one.Keep(m));
        }
        // The methods whose parameters are at least as specific as those of all the others. With
        // f(Object), f(CharSequence) and f(String) and a text argument all three fit, and only
        // f(String) is left here.
        std::vector<jobject> best;
        for (jobject m : fitting) {
            bool most = true;
            for (jobject other : fitting) {
                if (other != m && !AtLeastAsSpecific(m, other)) most = false;
                // Also picks up an exception that AtLeastAsSpecific left pending, before its false
                // could pass for an answer.
                if (Threw(what)) return nullptr;
            }
            if (most) best.push_back(m);
        }
        // Equal parameters with a covariant return: the compiler's bridge method gives way to the real one.
        if (best.size() > 1) {
            std::vector<jobject> real;
            for (jobject m : best) {
                const bool bridge = env->CallBooleanMethod(m, methodIsBridge) == JNI_TRUE;
                if (Threw(what)) return nullptr;
                if (!bridge) real.push_back(m);
            }
            best = std::move(real);
        }
        std::string shape = std::to_string(argClasses.size()) + (argClasses.size() == 1 ? " argument" : " arguments");
        if (fitting.empty()) {
            Fail(what + ": no public " + (isStatic ? "static " : "") + "method " + name + " takes these " + shape);
            return nullptr;
        }
        // With f(String) and f(Integer) and a null argument neither is the more specific, so best
        // is empty and the message counts the 2 that fit. The call fails rather than guess.
        if (best.size() != 1) {
            Fail(what + ": " + std::to_string(best.empty() ? fitting.size() : best.size()) + " overloads of " + name +
                 " take these " + shape);
            return nullptr;
        }

        auto ret = static_cast<jclass>(env->CallObjectMethod(best[0], methodGetReturnType));
        if (Threw(what)) return nullptr;
        const Returns* returns = &kReturns[0];
        const bool primitive = IsPrimitive(ret);
        if (Threw(what)) return nullptr;
        if (primitive) {
            auto rname = static_cast<jstring>(env->CallObjectMethod(ret, classGetName));
            if (Threw(what)) return nullptr;
            const std::string kind = Text(rname);
            if (Threw(what)) return nullptr;
            returns = PrimitiveNamed(kind);
            if (!returns) {
                Fail(what + ": " + name + " returns an unknown primitive");
                return nullptr;
            }
        }
        // New global references, because cls and the argument classes may be local ones that end
        // with the caller's frame.
        Picked p{static_cast<jclass>(env->NewGlobalRef(cls)), {}, env->FromReflectedMethod(best[0]), returns};
        for (jclass c : argClasses) p.argClasses.push_back(c ? static_cast<jclass>(env->NewGlobalRef(c)) : nullptr);
        known.push_back(std::move(p));
        // Points into the vector, so it holds until a later Pick adds to the same list. Invoke
        // reads it while making the call and not afterwards.
        return &known.back();
    }

    // Calls a static method of cls (target null) or a method of target; result is a local reference in the
    // caller's frame, null for null or a primitive. False when the call failed.
    bool Invoke(jclass cls, jobject target, const std::string& name, const std::vector<JavaArg>& args, jobject& result,
                const std::string& what) {
        result = nullptr;
        std::vector<jvalue> values(args.size());
        std::vector<jclass> argClasses(args.size());
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (const auto* text = std::get_if<std::string>(&args[i])) {
                values[i].l = NewText(*text);
                if (Threw(what)) return false;
                // String is final, so a text's class is known without asking the object.
                argClasses[i] = stringClass;
            } else {
                jobject ref;
                if (!Resolve(std::get<JavaObject>(args[i]), ref, what)) return false;
                values[i].l = ref;
                // The class the object has at run time decides the overload, not a type declared
                // somewhere.
                argClasses[i] = ref ? env->GetObjectClass(ref) : nullptr;
            }
        }
        // A null target means a static call, so callers must turn away a null instance first;
        // otherwise it would be taken for one, with no class to look in.
        const bool isStatic = target == nullptr;
        jclass owner = isStatic ? cls : env->GetObjectClass(target);
        const Picked* m = Pick(owner, name, isStatic, argClasses, what);
        if (!m) return false;
        result = m->returns->call(env, cls, target, m->id, values.data());
        return !Threw(what);
    }

    // Each argument makes one local reference, its string or its class, and the rest is for the
    // steps around it: three arguments ask for 22.
    static std::size_t Capacity(const std::vector<JavaArg>& args) { return 16 + 2 * args.size(); }

    // A call's result as a text: none for null; a result that is no String fails the call.
    std::optional<std::string> AsText(jobject result, const std::string& what) {
        // No text stands for both a null result and a failure; failed() tells them apart.
        if (!result) return std::nullopt;
        if (!env->IsInstanceOf(result, stringClass)) {
            Fail(what + ": the result is no String");
            return std::nullopt;
        }
        std::string text = Text(static_cast<jstring>(result));
        if (Threw(what)) return std::nullopt;
        return text;
    }

    std::optional<std::string> CallForText(const std::string& className, JavaObject target, const std::string& method,
                                           const std::vector<JavaArg>& args, const std::string& what) {
        if (!OnOwnThread(what) || !Begin(what)) return std::nullopt;
        LocalFrame frame(env, Capacity(args));
        if (Threw(what)) return std::nullopt;
        jobject result = nullptr;
        // An empty class name selects the instance call on target. Unlike Call, this path
        // registers no handle for the result, so there is nothing to release.
        if (className.empty()) {
            jobject ref;
            if (!Resolve(target, ref, what)) return std::nullopt;
            if (!ref) {
                Fail(what + ": called on null");
                return std::nullopt;
            }
            if (!Invoke(nullptr, ref, method, args, result, what)) return std::nullopt;
        } else {
            jclass cls = Class(className, what);
            if (!cls || !Invoke(cls, nullptr, method, args, result, what)) return std::nullopt;
        }
        return AsText(result, what);
    }
};

JniBridge::JniBridge(JniEnv* env) : impl_(std::make_unique<Impl>(env)) {}
// Defined here, where Impl is complete, because unique_ptr has to destroy it.
JniBridge::~JniBridge() = default;

JavaObject JniBridge::NewObject(const std::string& className) {
    Impl& b = *impl_;
    const std::string what = "new " + className;
    if (!b.OnOwnThread(what) || !b.Begin(what)) return {};
    LocalFrame frame(b.env, 16);
    if (b.Threw(what)) return {};
    jclass cls = b.Class(className, what);
    if (!cls) return {};
    // The constructor without arguments; a class that has none throws here, and the call fails.
    jmethodID constructor = b.env->GetMethodID(cls, "<init>", "()V");
    if (b.Threw(what)) return {};
    jobject o = b.env->NewObject(cls, constructor);
    if (b.Threw(what)) return {};
    return b.ToHandle(o, what);
}

std::string JniBridge::GetStaticString(const std::string& className, const std::string& field) {
    Impl& b = *impl_;
    const std::string what = "get " + className + "." + field;
    if (!b.OnOwnThread(what) || !b.Begin(what)) return {};
    LocalFrame frame(b.env, 16);
    if (b.Threw(what)) return {};
    jclass cls = b.Class(className, what);
    if (!cls) return {};
    // The signature must match the declared type exactly: a field declared as Object is not found,
    // even if it holds a String.
    jfieldID id = b.env->GetStaticFieldID(cls, field.c_str(), "Ljava/lang/String;");
    if (b.Threw(what)) return {};
    auto value = static_cast<jstring>(b.env->GetStaticObjectField(cls, id));
    // A null field, an empty one and a failure all come back as an empty string; failed() singles
    // out the failure.
    if (b.Threw(what) || !value) return {};
    std::string text = b.Text(value);
    if (b.Threw(what)) return {};
    return text;
}

JavaObject JniBridge::GetStaticObject(const std::string& className, const std::string& field) {
    Impl& b = *impl_;
    const std::string what = "get " + className + "." + field;
    if (!b.OnOwnThread(what) || !b.Begin(what)) return {};
    LocalFrame frame(b.env, 16);
    if (b.Threw(what)) return {};
    jclass cls = b.Class(className, what);
    if (!cls) return {};
    jstring name = b.NewText(field);
    if (b.Threw(what)) return {};
    // A JNI field lookup by name would need the declared type's signature, which the caller does
    // not give, so reflection finds the field by name alone.
    jobject f = b.env->CallObjectMethod(cls, b.classGetField, name);  // public, inherited ones too
    if (b.Threw(what)) return {};
    const jint modifiers = b.env->CallIntMethod(f, b.fieldGetModifiers);
    if (b.Threw(what)) return {};
    auto type = static_cast<jclass>(b.env->CallObjectMethod(f, b.fieldGetType));
    if (b.Threw(what)) return {};
    const bool primitive = b.IsPrimitive(type);
    if (b.Threw(what)) return {};
    // getField finds instance fields and primitive ones too, and GetStaticObjectField may be used
    // on neither, so both are turned away before it runs.
    if ((modifiers & kStaticModifier) == 0 || primitive) {
        b.Fail(what + ": no static object field");
        return {};
    }
    jfieldID id = b.env->FromReflectedField(f);
    jobject value = b.env->GetStaticObjectField(cls, id);
    if (b.Threw(what)) return {};
    return b.ToHandle(value, what);
}

JavaObject JniBridge::CallStatic(const std::string& className, const std::string& method,
                                 const std::vector<JavaArg>& args) {
    Impl& b = *impl_;
    const std::string what = className + "." + method;
    if (!b.OnOwnThread(what) || !b.Begin(what)) return {};
    LocalFrame frame(b.env, Impl::Capacity(args));
    if (b.Threw(what)) return {};
    jclass cls = b.Class(className, what);
    jobject result = nullptr;
    if (!cls || !b.Invoke(cls, nullptr, method, args, result, what)) return {};
    // A void or primitive result arrives as null and becomes the null handle, with failed() still
    // false.
    return b.ToHandle(result, what);
}

JavaObject JniBridge::Call(JavaObject target, const std::string& method, const std::vector<JavaArg>& args) {
    Impl& b = *impl_;
    const std::string what = HandleName(target) + "." + method;
    if (!b.OnOwnThread(what) || !b.Begin(what)) return {};
    LocalFrame frame(b.env, Impl::Capacity(args));
    if (b.Threw(what)) return {};
    jobject ref;
    if (!b.Resolve(target, ref, what)) return {};
    // Checked here because Invoke would read a null target as a static call.
    if (!ref) {
        b.Fail(what + ": called on null");
        return {};
    }
    jobject result = nullptr;
    if (!b.Invoke(nullptr, ref, method, args, result, what)) return {};
    return b.ToHandle(result, what);
}

std::optional<std::string> JniBridge::CallStaticText(const std::string& className, const std::string& method,
                                                     const std::vector<JavaArg>& args) {
    return impl_->CallForText(className, {}, method, args, className + "." + method);
}

std::optional<std::string> JniBridge::CallText(JavaObject target, const std::string& method,
                                               const std::vector<JavaArg>& args) {
    return impl_->CallForText({}, target, method, args, HandleName(target) + "." + method);
}

void JniBridge::Release(JavaObject object) {
    Impl& b = *impl_;
    // The null handle is ignored before the thread check, so releasing it from another thread is
    // not counted as refused.
    if (!object || !b.OnOwnThread("release #" + std::to_string(object.id))) return;
    auto it = b.handles.find(object.id);
    // Releasing an unknown handle, or the same one twice, does nothing and is no failure.
    if (it == b.handles.end()) return;
    // The index entry goes first, while the handle's record still holds the hash needed to find
    // it. The loop must stop after the erase, which invalidates e.
    for (auto [e, to] = b.byIdentity.equal_range(it->second.hash); e != to; ++e)
        if (e->second == object.id) {
            b.byIdentity.erase(e);
            break;
        }
    b.env->DeleteGlobalRef(it->second.ref);
    b.handles.erase(it);
}

std::size_t JniBridge::handleCount() const { return impl_->handles.size(); }
bool JniBridge::failed() const { return impl_->failed; }
const std::string& JniBridge::lastError() const { return impl_->error; }
std::uint64_t JniBridge::refusedCalls() const { return impl_->refused.load(std::memory_order_relaxed); }

}  // namespace drev
