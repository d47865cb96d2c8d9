#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/driver/Script.h"
#include "app/driver/Session.h"

namespace drev::driver {

// Plays a checked script on a launched session. Returns 0 when every step ran and every expectation held,
// 1 at the first that did not (with `FILE:LINE: expected ..., got ...` on `errors`).
int RunScript(const Script& script, Session& session, std::ostream& errors);

// Whether the expectation holds now; if not, what was found instead. A match of `expect log` or
// `expect sound` moves its cursor.
std::optional<std::string> Check(const Expectation& e, Session& session);

// A step that cannot go on: what was expected and what was found.
struct StepFailure {
    std::string expected, got;
};

// What the steps of a script run on: its session, and frames run one at a time.
class StepRun {
public:
    explicit StepRun(Session& s) : s_(s) {}

    Session& session() { return s_; }
    // Runs one step; throws StepFailure when it cannot go on.
    void Step(const drev::driver::Step& step);
    // Runs frames; fails once the game has quit, or while it is in the background.
    void Frames(long count);
    void Frame();
    long FramesFor(double seconds) const;
    // The first active component of the type, once the scene and every component on its object have run their
    // creates (waiting for them as a tap does).
    Component* Reachable(const TypeInfo& type, const std::string& purpose);

    // Frames a press, call or set waits for the creates on its object: they run at the start of the next one.
    static constexpr int kFramesForCreates = 2;

private:
    Session& s_;
};

// An object by its path from the scene root, or by its bare name when exactly one shown object bears it (or,
// with none shown, exactly one hidden one). Empty with the reason otherwise.
Ref<GameObject> Resolve(const std::string& path, std::string& why);
// What a scene built but not yet through its first frame answers.
std::string StillLoading(const Engine& engine);

}  // namespace drev::driver
