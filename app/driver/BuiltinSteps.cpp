/*
 * Holds the steps built into the scenario language, as a table that pairs a step's word with a
 * reader and a runner. The reader checks the words and stores what they mean in a Step; the runner
 * later gets that Step alone and acts on the session, running frames where time has to pass.
 * Mistakes in the text go through Fail while reading, and what goes wrong in play is thrown as a
 * StepFailure with the wanted and the actual state. Here w[0] is the step's own word, so the
 * counts given to Need include it.
 */
#include "app/driver/BuiltinSteps.h"

#include <cstdio>

#include "app/driver/Runner.h"
#include "app/launch/Words.h"
#include "engine/core/World.h"
#include "engine/loop/Engine.h"
#include "engine/ui/HitTest.h"

namespace drev::driver {

namespace {

using namespace reading;
using words::Double;
using words::Int;
using Words = std::vector<std::string>;

// Drops trailing zeros, so a limit reads "30" or "2.5" in a failure message.
std::string Num(double d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

// Seconds a step waits: from 0 to a day.
double Seconds(const std::string& w, const std::string& after) {
    // `after` is added to the message to say where the number stood, as in " after within".
    auto x = Double(w);
    if (!x || *x < 0) Fail("bad seconds " + Quote(w) + after);
    if (*x > words::kMaxSeconds) Fail("too many seconds " + Quote(w) + after + ": at most 86400");
    return *x;
}

// ---- load NAME: the scene loads at the end of a frame, and its first frame runs ---------------------------

void ReadLoad(const Words& w, const Vocabulary& vocabulary, Step& s) {
    Need(w, 2, "load NAME");
    NeedScene(vocabulary, w[1]);
    s.text = w[1];
}

void RunLoad(StepRun& run, const Step& st) {
    Engine& engine = run.session().engine();
    // Checked first, as a game that has quit would otherwise be reported as a scene that failed to
    // load.
    if (run.session().quit() || engine.lifecycle().terminating()) throw StepFailure{"the game running", "it quit"};
    engine.RequestLoad(st.text);
    run.Frame();  // the load happens at the end of this frame
    // Both tests matter: reloading the current scene leaves the name equal, and then the pending
    // flag alone shows that the load has not happened.
    if (engine.activeScene() != st.text || engine.loadPending())
        throw StepFailure{"scene " + st.text + " loaded", engine.activeScene()};
    run.Frame();  // and its first frame runs
}

// ---- frames N, wait SECONDS ---------------------------------------------------------------------------------

void ReadFrames(const Words& w, const Vocabulary&, Step& s) {
    Need(w, 2, "frames N");
    auto n = Int(w[1]);
    if (!n || *n < 0) Fail("bad frame count " + Quote(w[1]) + ": a whole number from 0");
    if (*n > words::kMaxFrames)
        Fail("too many frames " + Quote(w[1]) + ": at most " + std::to_string(words::kMaxFrames));
    s.count = *n;
}

void RunFrames(StepRun& run, const Step& st) { run.Frames(st.count); }

void ReadWait(const Words& w, const Vocabulary&, Step& s) {
    Need(w, 2, "wait SECONDS");
    s.seconds = Seconds(w[1], "");
}

// The wait is counted in frames, not in wall time.
void RunWait(StepRun& run, const Step& st) { run.Frames(run.FramesFor(st.seconds)); }

// ---- until EXPECTATION [within SECONDS], expect EXPECTATION --------------------------------------------------

void ReadUntil(const Words& w, const Vocabulary& vocabulary, Step& s) {
    Words rest(w.begin() + 1, w.end());
    // The limit when the line names none.
    s.seconds = 30;
    // Three words at least, so that something is left to expect before `within`. `until scene
    // MainMenu within 4` gives 4 seconds and leaves "scene MainMenu".
    if (rest.size() >= 3 && rest[rest.size() - 2] == "within") {
        s.seconds = Seconds(rest.back(), " after within");
        rest.resize(rest.size() - 2);
    }
    s.expectation = ParseExpectation(rest, vocabulary);
}

// Checks before the first frame and again after each one, so a limit of N frames allows N + 1
// checks, and an expectation that already holds costs no frame.
void RunUntil(StepRun& run, const Step& st) {
    long limit = run.FramesFor(st.seconds);
    for (long i = 0;; ++i) {
        auto got = Check(st.expectation, run.session());
        if (!got) return;
        // A session that has quit ends the wait early, with the last thing seen as the reason.
        if (i == limit || run.session().quit())
            throw StepFailure{st.expectation.source + " within " + Num(st.seconds) + " s", *got};
        run.Frame();
    }
}

void ReadExpect(const Words& w, const Vocabulary& vocabulary, Step& s) {
    s.expectation = ParseExpectation(Words(w.begin() + 1, w.end()), vocabulary);
}

// Looks once at the present state and runs no frame; `until` is the step that waits.
void RunExpect(StepRun& run, const Step& st) {
    if (auto got = Check(st.expectation, run.session())) throw StepFailure{st.expectation.source, *got};
}

// ---- call Type.operation [ARG ...], set Type.field VALUE -----------------------------------------------------

void ReadCall(const Words& w, const Vocabulary&, Step& s) {
    if (w.size() < 2) Fail("expected `call Type.operation [ARG ...]`");
    auto dot = w[1].find('.');
    if (dot == std::string::npos) Fail("expected Type.operation, got " + Quote(w[1]));
    // Type and operation are looked up while reading, so a misspelt name fails before the scenario
    // plays.
    s.type = &TypeNamed(w[1].substr(0, dot));
    std::string name = w[1].substr(dot + 1);
    s.op = s.type->Op(name);
    if (!s.op) Fail(s.type->name + " has no operation " + Quote(name));
    // The step's word and the operation's name are not arguments: `call Type.operation 1 2` has
    // four words and passes two.
    if (w.size() - 2 != s.op->arity)
        Fail(w[1] + " takes " + std::to_string(s.op->arity) + " argument(s), not " + std::to_string(w.size() - 2));
    for (std::size_t i = 0; i < s.op->arity; ++i) {
        // An operation may describe fewer parameters than it takes; the rest are read as text.
        FieldKind kind = i < s.op->params.size() ? s.op->params[i] : FieldKind::Text;
        if (kind == FieldKind::Object || kind == FieldKind::Component)
            Fail(w[1] + " takes an object: a script cannot pass one");
        try {
            s.args.push_back(
                ParseValue(w[2 + i], kind,
                           i < s.op->paramEnumNames.size() ? s.op->paramEnumNames[i] : std::vector<std::string>{}));
        } catch (const std::invalid_argument& err) {
            // Counted from 1 for the person reading the message.
            Fail(w[1] + " argument " + std::to_string(i + 1) + ": " + err.what());
        }
    }
}

void RunCall(StepRun& run, const Step& st) {
    Component* c = run.Reachable(*st.type, "to call " + st.op->name);
    World::Guard(*c, st.op->name.c_str(), [&] { st.op->invoke(*c, st.args); });
}

void ReadSet(const Words& w, const Vocabulary&, Step& s) {
    Need(w, 3, "set Type.field VALUE");
    s.field = ParseFieldPath(w[1]);
    const FieldInfo& f = *s.field.field;
    if (f.kind == FieldKind::Object || f.kind == FieldKind::Component)
        Fail(w[1] + " refers to an object: a script cannot set it");
    // Refused here because RunSet calls the setter without testing that there is one.
    if (f.readOnly || !f.set) Fail(w[1] + " is read-only");
    try {
        // The single value travels in the list that `call` uses for its arguments; RunSet takes it
        // from place 0.
        s.args.push_back(ParseValue(w[2], f.kind, f.enumNames));
    } catch (const std::invalid_argument& err) {
        Fail(w[1] + ": " + err.what());
    }
}

void RunSet(StepRun& run, const Step& st) {
    Component* c = run.Reachable(*st.field.type, "to set " + st.field.field->name);
    st.field.field->set(*c, st.args.at(0));
}

// ---- tap PATH, key NAME, focus lost|gained --------------------------------------------------------------------

void ReadTap(const Words& w, const Vocabulary&, Step& s) {
    Need(w, 2, "tap PATH");
    s.text = w[1];
}

void RunTap(StepRun& run, const Step& st) {
    Engine& engine = run.session().engine();
    std::string why;
    Ref<GameObject> o;
    // A panel shown in the last frame has creates still to run; a player's press a frame later finds them
    // done, so the tap waits for them as long.
    for (int i = 0;; ++i) {
        // Path and reason are worked out afresh in each round, since the frame run in between may
        // have changed both.
        why.clear();
        o = engine.sceneStarted() ? Resolve(st.text, why) : nullptr;
        if (!engine.sceneStarted()) why = StillLoading(engine);
        else if (o) why = ui::WhyUntappable(engine.world(), *o);
        // Another frame is run just for an object that was found, cannot be tapped yet and still
        // awaits creates, and kFramesForCreates times at most. A missing object fails at once.
        if (i == StepRun::kFramesForCreates || why.empty() || !o || !ui::AwaitsCreates(*o)) break;
        run.Frame();
    }
    // A press and release at its centre, through the same rule as a player's.
    if (why.empty() && !ui::TapCentre(engine.world(), *o)) why = "the press did not reach it";
    // Carries either the reason the object was not tappable or the press that missed it.
    if (!why.empty()) throw StepFailure{"tappable " + st.text, why};
}

void ReadKey(const Words& w, const Vocabulary&, Step& s) {
    Need(w, 2, "key NAME");
    if (!IsKeyName(w[1])) Fail("unknown key " + Quote(w[1]) + ": escape, alpha0 ... alpha9, letters, ...");
    s.text = w[1];
}

void RunKey(StepRun& run, const Step& st) { run.session().PressKey(st.text); }

void ReadFocus(const Words& w, const Vocabulary&, Step& s) {
    // The inner backticks close and reopen the pair around the usage text, so the two forms are
    // quoted separately.
    Need(w, 2, "focus lost` or `focus gained");
    if (w[1] != "lost" && w[1] != "gained") Fail("expected `focus lost` or `focus gained`");
    s.flag = w[1] == "gained";
}

void RunFocus(StepRun& run, const Step& st) { run.session().engine().QueueFocus(st.flag); }

// ---- pref KEY INT, pref clear, restart ------------------------------------------------------------------------

void ReadPref(const Words& w, const Vocabulary&, Step& s) {
    // Tested before the three-word form. `pref clear 5` has three words and so stores 5 under the
    // key "clear".
    if (w.size() == 2 && w[1] == "clear") {
        s.flag = true;
        return;
    }
    Need(w, 3, "pref KEY INT` or `pref clear");
    auto v = Int(w[2]);
    if (!v) Fail("bad stored integer " + Quote(w[2]));
    s.text = w[1];
    s.count = *v;
}

void RunPref(StepRun& run, const Step& st) {
    Store& store = run.session().engine().store();
    // The flag marks `pref clear`, for which no key or number was read.
    if (st.flag) store.DeleteAll();
    else store.SetInt(st.text, st.count);
}

void ReadRestart(const Words& w, const Vocabulary&, Step&) { Need(w, 1, "restart"); }

void RunRestart(StepRun& run, const Step&) { run.session().Restart(); }

// A new built-in step needs its row here, with both functions; the reader has to fill every Step
// field that its runner uses.
constexpr BuiltinStep kSteps[] = {
    {"load", ReadLoad, RunLoad},    {"frames", ReadFrames, RunFrames}, {"wait", ReadWait, RunWait},
    {"until", ReadUntil, RunUntil}, {"expect", ReadExpect, RunExpect}, {"call", ReadCall, RunCall},
    {"set", ReadSet, RunSet},       {"tap", ReadTap, RunTap},          {"key", ReadKey, RunKey},
    {"focus", ReadFocus, RunFocus}, {"pref", ReadPref, RunPref},       {"restart", ReadRestart, RunRestart},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const BuiltinStep> BuiltinSteps() { return kSteps; }

}  // namespace drev::driver
