/*
 * Imitates the Java side in memory: objects are entries in objects_ under rising ids, and a call
 * appends one text line to calls_ and, for the few Intent and activity methods known here, also
 * reads or changes those entries. A share runs from NewObject through setAction, setType and
 * putExtra to createChooser, which wraps the intent, and ends in startActivity, which puts the
 * outcome in choosers_. Other methods and static fields are still recorded but yield a null object
 * or an empty string.
 */
#include "engine/platform/JavaBridge.h"

namespace drev {

namespace {

constexpr const char* kIntent = "android.content.Intent";

// Android's values of the Intent constants the game reads.
const std::map<std::string, std::string>& IntentConstants() {
    static const std::map<std::string, std::string> constants = {
        {"ACTION_SEND", "android.intent.action.SEND"},
        {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
        {"EXTRA_TEXT", "android.intent.extra.TEXT"},
    };
    return constants;
}

// Null both when the argument is absent and when it is an object, so callers test count and type
// in one condition.
const std::string* Text(const std::vector<JavaArg>& args, std::size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

}  // namespace

// The activity takes id 1, where next_ starts, and leaves no line in calls_; the first NewObject
// is therefore #2.
RecordingJavaBridge::RecordingJavaBridge() { activity_ = Make("android.app.Activity"); }

std::string RecordingJavaBridge::Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // The backslash is escaped as well as the quote, so a text holding a backslash and an n
        // stays distinct from one holding a line break.
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

JavaObject RecordingJavaBridge::Make(const std::string& className) {
    JavaObject o{next_++};
    objects_[o.id].className = className;
    return o;
}

// Ids start at 1, so the null object finds no entry.
RecordingJavaBridge::Instance* RecordingJavaBridge::Find(JavaObject o) {
    auto it = objects_.find(o.id);
    return it == objects_.end() ? nullptr : &it->second;
}

std::string RecordingJavaBridge::Describe(const std::vector<JavaArg>& args) const {
    std::string out;
    for (const auto& a : args) {
        if (!out.empty()) out += ", ";
        if (auto* s = std::get_if<std::string>(&a)) {
            out += Quote(*s);
        } else {
            out += '#';
            out += std::to_string(std::get<JavaObject>(a).id);
        }
    }
    return out;
}

JavaObject RecordingJavaBridge::NewObject(const std::string& className) {
    JavaObject o = Make(className);
    calls_.push_back("new " + className + " -> #" + std::to_string(o.id));
    return o;
}

std::string RecordingJavaBridge::GetStaticString(const std::string& className, const std::string& field) {
    std::string value;
    if (className == kIntent)
        if (auto it = IntentConstants().find(field); it != IntentConstants().end()) value = it->second;
    calls_.push_back("get " + className + "." + field + " -> " + Quote(value));
    return value;
}

JavaObject RecordingJavaBridge::GetStaticObject(const std::string& className, const std::string& field) {
    // One class and field pair gives the activity; any other gives null, recorded as #0.
    JavaObject o = className == kJavaPlayerClass && field == kJavaCurrentActivity ? activity_ : JavaObject{};
    calls_.push_back("get " + className + "." + field + " -> #" + std::to_string(o.id));
    return o;
}

JavaObject RecordingJavaBridge::CallStatic(const std::string& className, const std::string& method,
                                           const std::vector<JavaArg>& args) {
    JavaObject result;
    if (className == kIntent && method == "createChooser" && args.size() == 2) {
        const JavaObject* intent = std::get_if<JavaObject>(&args[0]);
        const std::string* title = Text(args, 1);
        // The chooser is a new object holding the id of the intent, not a copy of it, so extras
        // put on the intent before startActivity still count.
        if (intent && title && Find(*intent)) {
            result = Make(kIntent);
            objects_[result.id].wrapped = *intent;
            objects_[result.id].title = *title;
        }
    }
    std::string line = className + "." + method + "(" + Describe(args) + ")";
    if (result) line += " -> #" + std::to_string(result.id);
    calls_.push_back(std::move(line));
    return result;
}

JavaObject RecordingJavaBridge::Call(JavaObject target, const std::string& method, const std::vector<JavaArg>& args) {
    JavaObject result;
    if (Instance* o = Find(target)) {
        if (method == "setAction" && Text(args, 0)) {
            o->action = *Text(args, 0);
            // The setters hand back their target, as Android's Intent does, so a line ends in the
            // number it began with: `#2.setAction("x") -> #2`.
            result = target;
        } else if (method == "setType" && Text(args, 0)) {
            o->type = *Text(args, 0);
            result = target;
        } else if (method == "putExtra" && Text(args, 0) && Text(args, 1)) {
            o->extras[*Text(args, 0)] = *Text(args, 1);
            result = target;
        } else if (method == "startActivity" && target == activity_ && args.size() == 1) {
            // Only a chooser around an intent opens the share sheet.
            const JavaObject* started = std::get_if<JavaObject>(&args[0]);
            Instance* chooser = started ? Find(*started) : nullptr;
            Instance* intent = chooser && chooser->wrapped ? Find(chooser->wrapped) : nullptr;
            // Title, action, type and extras are copied here, so later changes to the intent leave
            // this entry as it was.
            if (intent) choosers_.push_back({chooser->title, intent->action, intent->type, intent->extras});
        }
    }
    std::string line = "#";
    line += std::to_string(target.id) + "." + method + "(" + Describe(args) + ")";
    if (result) line += " -> #" + std::to_string(result.id);
    calls_.push_back(std::move(line));
    return result;
}

}  // namespace drev
