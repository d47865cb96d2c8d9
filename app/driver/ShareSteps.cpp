/*
 * Adds four expectations about sharing, Java calls and the clipboard to a scenario's vocabulary.
 * Each entry pairs a check on the words with a function that looks at the running engine and
 * returns nothing when the expectation holds, or a text telling what was found instead. The check
 * has to run first, because the functions index and dereference the words without testing them
 * again. All of them read what recording versions of the bridge and clipboard have kept; only
 * `java` changes session state, by moving javaCursor.
 */
#include "app/driver/Domains.h"
#include "app/driver/Session.h"
#include "app/launch/Words.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/JavaBridge.h"
#include "game/ads/Share.h"

namespace drev::driver {

namespace {

using Words = std::vector<std::string>;

// Null when the engine runs on a bridge that is not a recording one; callers must test for it.
const RecordingJavaBridge* Java(Session& s) {
    return dynamic_cast<const RecordingJavaBridge*>(&s.engine().javaBridge());
}

// A chooser that offers the game's own message as plain text.
bool IsGameShare(const RecordingJavaBridge::Chooser& c) {
    auto text = c.extras.find("android.intent.extra.TEXT");
    auto subject = c.extras.find("android.intent.extra.SUBJECT");
    return c.action == "android.intent.action.SEND" && c.type == "text/plain" && text != c.extras.end() &&
           text->second == game::share::Message() && subject != c.extras.end() &&
           subject->second == game::share::kSubject;
}

std::optional<std::string> ShareHolds(Session& s, const Words& w) {
    const RecordingJavaBridge* java = Java(s);
    if (!java) return "no record of the Java bridge in this run";
    // A match anywhere in the record counts, so a chooser can satisfy this more than once.
    for (const auto& c : java->choosers())
        if (c.title == w[0] && IsGameShare(c)) return std::nullopt;
    if (java->choosers().empty()) return "no chooser started";
    const auto& last = java->choosers().back();
    return "a chooser " + RecordingJavaBridge::Quote(last.title) +
           (IsGameShare(last) ? " with the game's message" : " without the game's message");
}

std::optional<std::string> SharesHold(Session& s, const Words& w) {
    const RecordingJavaBridge* java = Java(s);
    // Without a recording bridge the count is 0, so `shares 0` holds there.
    int got = java ? static_cast<int>(java->choosers().size()) : 0;
    if (got == *words::Int(w[0])) return std::nullopt;
    return std::to_string(got);
}

// Ordered like `expect log`: the call must come after the one the previous `expect java` matched.
std::optional<std::string> JavaHolds(Session& s, const Words& w) {
    const RecordingJavaBridge* java = Java(s);
    if (!java) return "no record of the Java bridge in this run";
    const auto& calls = java->calls();
    // The cursor moves only on a match. With calls A, B, A, expecting B sets it to 2, then
    // expecting A matches index 2 and sets it to 3.
    for (std::size_t i = std::min(s.javaCursor, calls.size()); i < calls.size(); ++i) {
        if (calls[i] != w[0]) continue;
        s.javaCursor = i + 1;
        return std::nullopt;
    }
    if (calls.size() <= s.javaCursor) return "no further call";
    return "next call " + calls[s.javaCursor];
}

std::optional<std::string> ClipboardHolds(Session& s, const Words& w) {
    const auto* clip = dynamic_cast<const RecordingClipboard*>(&s.engine().clipboard());
    std::string got = clip ? clip->GetText() : std::string();
    if (got == w[0]) return std::nullopt;
    return RecordingJavaBridge::Quote(got);
}

void OneWord(const Words& w, const char* usage) { words::Usage(w.size() == 1, usage); }

}  // namespace

void AddShareSteps(Vocabulary& vocabulary) {
    vocabulary.expectations.push_back({"share", [](const Words& w) { OneWord(w, "share TITLE"); }, ShareHolds});
    // SharesHold dereferences Int(w[0]), so a word that is no number must be refused here.
    vocabulary.expectations.push_back(
        {"shares",
         [](const Words& w) { words::Usage(w.size() == 1 && words::Int(w[0]) && *words::Int(w[0]) >= 0, "shares N"); },
         SharesHold});
    vocabulary.expectations.push_back({"java", [](const Words& w) { OneWord(w, "java CALL"); }, JavaHolds});
    vocabulary.expectations.push_back(
        {"clipboard", [](const Words& w) { OneWord(w, "clipboard TEXT"); }, ClipboardHolds});
}

}  // namespace drev::driver
