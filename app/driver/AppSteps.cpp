/*
 * Lets a scenario play the platform's part by reporting an app event to the engine's lifecycle,
 * and lets it ask whether the store still has unsaved changes. The words are checked first, and
 * the actions then rely on that check.
 */
#include "app/driver/Domains.h"
#include "app/driver/Session.h"
#include "app/launch/Words.h"

namespace drev::driver {

namespace {

using Words = std::vector<std::string>;

// What the platform may report, by the word a scenario writes for it.
struct AppEvent {
    const char* word;
    // Called on the lifecycle of the session's current engine.
    void (Lifecycle::*report)();
};

constexpr AppEvent kAppEvents[] = {
    {"background", &Lifecycle::EnterBackground},
    {"foreground", &Lifecycle::EnterForeground},
    {"low-memory", &Lifecycle::LowMemory},
    {"terminating", &Lifecycle::Terminating},
};

// Null for an unknown word. The check turns that into a usage error, which is why the step's
// action can dereference the result untested.
const AppEvent* Find(const std::string& word) {
    for (const AppEvent& e : kAppEvents)
        if (word == e.word) return &e;
    return nullptr;
}

}  // namespace

void AddAppSteps(Vocabulary& vocabulary) {
    vocabulary.steps.push_back({"app",
                                [](const Words& w) {
                                    // A new row in kAppEvents is accepted at once, but this usage
                                    // text has to be extended by hand.
                                    words::Usage(w.size() == 1 && Find(w[0]),
                                                 "app background|foreground|low-memory|terminating");
                                },
                                [](Session& s, const Words& w) -> std::optional<std::string> {
                                    Lifecycle& life = s.engine().lifecycle();
                                    (life.*Find(w[0])->report)();
                                    return std::nullopt;
                                }});
    // Whether the store's file holds every change made so far: a flush leaves nothing pending.
    vocabulary.expectations.push_back({"store",
                                       [](const Words& w) {
                                           words::Usage(w.size() == 1 && (w[0] == "saved" || w[0] == "pending"),
                                                        "store saved|pending");
                                       },
                                       [](Session& s, const Words& w) -> std::optional<std::string> {
                                           bool pending = s.engine().store().HasPending();
                                           // Both sides are booleans: with changes pending, `store
                                           // saved` compares true with false and fails with
                                           // "changes pending".
                                           if (pending == (w[0] == "pending")) return std::nullopt;
                                           return pending ? "changes pending" : "every change saved";
                                       }});
}

}  // namespace drev::driver
