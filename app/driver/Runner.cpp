/*
 * Plays a parsed script against a live session. RunScript hands the steps in order to one StepRun,
 * which calls either a built-in step's function or a domain step's, and the first failure ends the
 * script with one line naming the file, the step's line and what was expected and got. Check
 * answers a single expectation: nothing when it holds, otherwise a short text of what was found
 * instead. Expectations about the log and about sounds share cursors kept in the session, so a
 * match moves the starting point for the next one and their order in the script matters.
 */
#include "app/driver/Runner.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <ostream>

#include "app/driver/BuiltinSteps.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/loop/Engine.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/UI.h"

namespace drev::driver {

namespace {

// Six significant digits with trailing zeros dropped: 2.0 reads "2" and 1234567 reads
// "1.23457e+06".
std::string Num(double d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Depth first, a parent before its children. `o` itself is not added, so the caller adds the root.
// An object being destroyed is skipped together with everything below it.
void AllObjects(const GameObject& o, std::vector<GameObject*>& out) {
    for (auto& child : o.children()) {
        if (child->isDestroying()) continue;
        out.push_back(child.get());
        AllObjects(*child, out);
    }
}

bool Visible(const GameObject& o) { return o.activeInHierarchy() && !o.isDestroying(); }

}  // namespace

// A name with a slash goes to the world as a path; a bare name is searched for through the whole
// tree, hidden objects included. `why` is written only when the result is null, so callers may
// treat it as the reason for the failure.
Ref<GameObject> Resolve(const std::string& path, std::string& why) {
    World& world = Engine::Current().world();
    if (path.find('/') != std::string::npos) {
        auto found = world.FindPath(path);
        if (!found) why = "missing";
        return found;
    }
    std::vector<GameObject*> all;
    for (auto& root : world.Roots()) {
        if (root->isDestroying()) continue;
        all.push_back(root.get());
        AllObjects(*root, all);
    }
    // A shown object wins over hidden ones of the same name: one shown and three hidden resolve to
    // the shown one. Two shown are ambiguous and resolve to nothing, since picking one would make
    // the script depend on the order of the tree.
    std::vector<GameObject*> shown, hidden;
    for (GameObject* o : all)
        if (o->name() == path) (Visible(*o) ? shown : hidden).push_back(o);
    if (shown.size() == 1) return Ref<GameObject>(shown[0]);
    if (shown.size() > 1) {
        why = std::to_string(shown.size()) + " shown objects named " + path + " (" + shown[0]->path() + ", " +
              shown[1]->path() + (shown.size() > 2 ? ", ..." : "") + "): name it by its path";
        return nullptr;
    }
    // A lone hidden object still resolves, so that a script can expect it to be inactive.
    if (hidden.size() == 1) return Ref<GameObject>(hidden[0]);
    why = hidden.empty() ? "missing" : std::to_string(hidden.size()) + " hidden objects named " + path;
    return nullptr;
}

namespace {

// The button element on an object: a Button, or a Toggle.
Behaviour* ButtonOf(const GameObject& o) {
    // On an object that carries both, the Button is the one asked.
    if (auto b = o.GetComponent<Button>()) return b.get();
    if (auto t = o.GetComponent<Toggle>()) return t.get();
    return nullptr;
}

// The state word that holds for `state`'s question about an object (active → active/inactive, ...).
std::string StateOf(const GameObject* o, const std::string& state) {
    if (!o || o->isDestroying()) return "missing";
    // The word asked picks the question and the word returned is the answer. Asking "inactive" of
    // a shown object returns "active", which differs from the word asked and so becomes the
    // caller's failure text.
    if (state == "active" || state == "inactive") return Visible(*o) ? "active" : "inactive";
    Behaviour* b = ButtonOf(*o);
    if (!b) return "has no button";
    if (state == "enabled" || state == "disabled") return b->enabled() ? "enabled" : "disabled";
    bool interactable = dynamic_cast<Button*>(b) ? static_cast<Button*>(b)->interactable
                                                 : static_cast<Toggle*>(b)->interactable;
    return interactable ? "interactable" : "not-interactable";
}

// The tolerance widens the comparisons that include equality and leaves the strict ones exact.
// With want 0.5 and tolerance 1e-4, a got of 0.50005 passes Equal and LessEqual but fails Less.
bool Compared(double got, Compare c, double want, double tolerance) {
    switch (c) {
        case Compare::Equal: return std::fabs(got - want) <= tolerance;
        case Compare::Less: return got < want;
        case Compare::LessEqual: return got <= want + tolerance;
        case Compare::Greater: return got > want;
        case Compare::GreaterEqual: return got >= want - tolerance;
    }
    return false;
}

double AsNumber(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* d = std::get_if<double>(&v)) return *d;
    // NaN makes the comparisons in Compared false, so a value that is no number fails its
    // expectation instead of matching by accident.
    return NAN;
}

std::optional<std::string> CheckField(const Expectation& e) {
    const FieldPath& p = e.field;
    Component* c = Engine::Current().world().FirstOfType(*p.type, true);
    if (!c) return "no active " + p.type->name;
    const FieldInfo& f = *p.field;
    // A field named without an index is read at element 0. With an index the size is checked
    // before the read: an array of 3 takes 0 to 2.
    std::size_t index = p.index.value_or(0);
    if (p.index) {
        std::size_t size = f.size(*c);
        if (index >= size)
            return "no element " + std::to_string(index) + " (the array holds " + std::to_string(size) + ")";
    }
    Value got = f.get(*c, index);
    switch (e.shown) {
        case Shown::ObjectState: {
            // The reference may be to an object or to a component, and a component answers for the
            // object it sits on. A null reference leaves `o` null, which StateOf reports as
            // "missing".
            GameObject* o = nullptr;
            if (auto* r = std::get_if<Ref<GameObject>>(&got)) o = r->get();
            if (auto* r = std::get_if<Ref<Component>>(&got); r && r->get()) o = r->get()->gameObject().get();
            std::string state = StateOf(o, e.state);
            return state == e.state ? std::nullopt : std::optional(state);
        }
        case Shown::Text:
        case Shown::Fill:
        case Shown::Toggle: {
            // A null reference and a field that holds no component reference both end as
            // "missing".
            Component* target = std::get_if<Ref<Component>>(&got) ? std::get<Ref<Component>>(got).get() : nullptr;
            if (!target) return std::string("missing");
            if (e.shown == Shown::Text) {
                auto* t = dynamic_cast<Text*>(target);
                if (!t) return std::string("not a text");
                return t->text == std::get<std::string>(e.value) ? std::nullopt : std::optional(Quoted(t->text));
            }
            if (e.shown == Shown::Toggle) {
                auto* t = dynamic_cast<Toggle*>(target);
                if (!t) return std::string("not a toggle");
                return t->isOn() == std::get<bool>(e.value) ? std::nullopt : std::optional(t->isOn() ? "on" : "off");
            }
            auto* img = dynamic_cast<Image*>(target);
            if (!img) return std::string("not an image");
            double fill = img->fillAmount();
            return Compared(fill, e.compare, AsNumber(e.value), 1e-4) ? std::nullopt : std::optional(Num(fill));
        }
        case Shown::None: break;
    }
    switch (f.kind) {
        case FieldKind::Int:
        case FieldKind::Float:
        case FieldKind::Double: {
            double g = AsNumber(got), w = AsNumber(e.value);
            // Integers must match exactly. The others need some slack, because a float 0.1 widened
            // to double is about 0.1000000015.
            double tolerance = f.kind == FieldKind::Int ? 0 : 1e-4;
            return Compared(g, e.compare, w, tolerance) ? std::nullopt : std::optional(Describe(got));
        }
        case FieldKind::Enum: {
            int g = std::get<int>(got);
            if (g == std::get<int>(e.value)) return std::nullopt;
            // A number without a name, negative or past the end of the names, is reported as
            // digits.
            return g >= 0 && static_cast<std::size_t>(g) < f.enumNames.size() ? f.enumNames[static_cast<std::size_t>(g)]
                                                                              : std::to_string(g);
        }
        case FieldKind::Vec3: {
            Vec3 g = std::get<Vec3>(got), w = std::get<Vec3>(e.value);
            // The slack applies to x, y and z separately, not to the distance between the two
            // points.
            bool near = std::fabs(g.x - w.x) <= 1e-3f && std::fabs(g.y - w.y) <= 1e-3f && std::fabs(g.z - w.z) <= 1e-3f;
            return near ? std::nullopt : std::optional(Describe(got));
        }
        case FieldKind::Color: {
            Color g = std::get<Color>(got), w = std::get<Color>(e.value);
            bool near = std::fabs(g.r - w.r) <= 1e-3f && std::fabs(g.g - w.g) <= 1e-3f &&
                        std::fabs(g.b - w.b) <= 1e-3f && std::fabs(g.a - w.a) <= 1e-3f;
            return near ? std::nullopt : std::optional(Describe(got));
        }
        case FieldKind::Text: return got == e.value ? std::nullopt : std::optional(Quoted(std::get<std::string>(got)));
        default: return got == e.value ? std::nullopt : std::optional(Describe(got));
    }
}

// Looks for a line from the cursor on; a match moves the cursor past it when `move` is set. The cursor is a
// line number since the log was cleared, so it stays right after memory has let the oldest lines go.
std::optional<std::string> CheckLog(const std::string& text, bool prefix, bool present, Session& s) {
    const auto& lines = Log::Lines();
    const std::size_t first = Log::Dropped(), end = Log::Written();
    // The log holds its lines escaped: a control character of the text matches its escape.
    const std::string wanted = Log::Escape(text);
    for (std::size_t n = std::max(s.logCursor, first); n < end; ++n) {
        const std::string& line = lines[n - first];
        bool match = prefix ? line.starts_with(wanted) : line == wanted;
        if (!match) continue;
        // When the line should be absent, finding it is the failure. The cursor stays put whether
        // or not it is found, so a later expectation searches the same lines again. The number
        // shown counts from 1.
        if (!present) return "it at line " + std::to_string(n + 1) + " of the log";
        s.logCursor = n + 1;
        return std::nullopt;
    }
    if (!present) return std::nullopt;
    std::string got = "no such line";
    // The cursor stands one past the last match, so that line is quoted from index cursor - 1 -
    // first. With 100 dropped, a cursor of 101 quotes index 0; a cursor of 100 points past a line
    // already dropped, and its number is given instead.
    if (s.logCursor > first && s.logCursor <= end) got += " after " + Quoted(lines[s.logCursor - 1 - first]);
    else if (s.logCursor > 0 && s.logCursor <= first) got += " after line " + std::to_string(s.logCursor);
    if (end > s.logCursor) got += " (last: " + Quoted(lines.back()) + ")";
    return got;
}

}  // namespace

namespace {
// Expectations about what the scene holds; a scene built but not yet through its first frame answers none
// of them, so that nothing reaches a component before its create has run.
bool AsksTheScene(Expectation::Kind k) {
    using K = Expectation::Kind;
    switch (k) {
        case K::Scene:
        case K::Present:
        case K::Absent:
        case K::Field:
        case K::Object:
        case K::Tappable:
        case K::Untappable: return true;
        // The remaining kinds are answered even before the first frame. Domain expectations are
        // among them, so their own functions are called without this guard.
        default: return false;
    }
}

}  // namespace

std::string StillLoading(const Engine& engine) { return engine.activeScene() + " before its first frame has run"; }

std::optional<std::string> Check(const Expectation& e, Session& s) {
    Engine& engine = s.engine();
    using K = Expectation::Kind;
    if (AsksTheScene(e.kind) && !engine.sceneStarted()) return StillLoading(engine);
    switch (e.kind) {
        case K::Scene: return engine.activeScene() == e.text ? std::nullopt : std::optional(engine.activeScene());
        case K::TimeScale: {
            double got = engine.timeScale();
            return std::fabs(got - AsNumber(e.value)) <= 1e-4 ? std::nullopt : std::optional(Num(got));
        }
        case K::Quit:
            return engine.quitRequested() ? std::nullopt : std::optional<std::string>("the game still running");
        case K::Pref:
        case K::PrefAbsent: {
            Store& store = engine.store();
            // Presence is asked first, because GetInt's default of 0 could not be told from a
            // stored 0.
            if (!store.HasKey(e.text))
                return e.kind == K::PrefAbsent ? std::nullopt : std::optional<std::string>("absent");
            int got = store.GetInt(e.text, 0);
            if (e.kind == K::PrefAbsent) return std::to_string(got);
            return got == std::get<int>(e.value) ? std::nullopt : std::optional(std::to_string(got));
        }
        case K::Present:
        case K::Absent: {
            Component* c = engine.world().FirstOfType(*e.type, true);
            if (e.kind == K::Present) return c ? std::nullopt : std::optional<std::string>("none active");
            return c ? std::optional("one on " + c->object().path()) : std::nullopt;
        }
        case K::Field: return CheckField(e);
        case K::Object: {
            std::string why;
            auto o = Resolve(e.text, why);
            if (!o) return why;
            std::string state = StateOf(o.get(), e.state);
            return state == e.state ? std::nullopt : std::optional(state);
        }
        case K::Tappable:
        case K::Untappable: {
            std::string why;
            auto o = Resolve(e.text, why);
            // An empty `why` means tappable. A failed lookup leaves Resolve's reason in it, so
            // Untappable also holds for an object that is missing.
            if (o) why = ui::WhyUntappable(engine.world(), *o);
            if (e.kind == K::Tappable) return why.empty() ? std::nullopt : std::optional(why);
            return why.empty() ? std::optional<std::string>("tappable") : std::nullopt;
        }
        case K::Log: return CheckLog(e.text, false, true, s);
        case K::NoLog: return CheckLog(e.text, false, false, s);
        case K::LogPrefix: return CheckLog(e.text, true, true, s);
        case K::NoLogPrefix: return CheckLog(e.text, true, false, s);
        case K::Sound: {
            const auto& started = engine.audio().started();
            // A match moves the cursor past that sound, and sounds skipped on the way are not
            // matched later. After a, b, a, expecting b leaves the cursor at 2, and a then matches
            // the third. Without a match the cursor stays, and the sounds from it on are listed.
            for (std::size_t i = s.soundCursor; i < started.size(); ++i)
                if (started[i] == e.text) {
                    s.soundCursor = i + 1;
                    return std::nullopt;
                }
            std::string got;
            for (std::size_t i = s.soundCursor; i < started.size(); ++i) got += (got.empty() ? "" : ", ") + started[i];
            return got.empty() ? std::string("no sound") : got;
        }
        case K::Domain: return e.domain->holds(s, e.words);
        case K::AudioPaused:
        case K::AudioPlaying: {
            bool paused = engine.audio().paused;
            // One flag answers both kinds: while paused, AudioPaused compares true with true and
            // holds, and AudioPlaying compares true with false and reports "paused".
            return paused == (e.kind == K::AudioPaused) ? std::nullopt : std::optional(paused ? "paused" : "playing");
        }
    }
    return std::nullopt;
}

// Going through Frame means the background and quit checks are made before and after each one; a
// count of zero or less runs nothing.
void StepRun::Frames(long count) {
    for (long i = 0; i < count; ++i) Frame();
}

void StepRun::Frame() {
    // In the background the app runs no frames, as on the phone.
    if (s_.engine().lifecycle().inBackground()) throw StepFailure{"the game in the foreground", "it in the background"};
    if (!s_.Frame()) throw StepFailure{"the game running", "it quit"};
}

long StepRun::FramesFor(double seconds) const {
    // Rounds up, so the frames cover at least the time asked: 1.01 s at 60 fps is 60.6, hence 61.
    // The small subtraction absorbs rounding error: 0.07 * 100 comes out just above 7 in doubles
    // and would otherwise give 8 frames.
    return static_cast<long>(std::ceil(seconds * s_.options().fps - 1e-9));
}

// Returns the first active component of the type once nothing on its object is still waiting for
// its create, running frames until then. A scene that has not started fails at once, without
// waiting.
Component* StepRun::Reachable(const TypeInfo& type, const std::string& purpose) {
    Engine& engine = s_.engine();
    if (!engine.sceneStarted()) throw StepFailure{"an active " + type.name + " " + purpose, StillLoading(engine)};
    for (int i = 0;; ++i) {
        // Looked up again on each pass, since the frame just run may have destroyed or hidden the
        // component found before.
        Component* c = engine.world().FirstOfType(type, true);
        if (!c) throw StepFailure{"an active " + type.name + " " + purpose, "none"};
        const Component* pending = ui::NotStartedOn(c->object());
        if (!pending) return c;
        // Tested after the lookup and before the next frame, so at most kFramesForCreates frames
        // run and the last of them still gets its check. The message tells whether the component
        // asked for or a neighbour on the same object is holding things up.
        if (i == kFramesForCreates)
            throw StepFailure{"an active " + type.name + " " + purpose,
                              "one on " + c->object().path() + " whose " +
                                  (pending == c ? std::string("create") : pending->type().name + "'s create") +
                                  " has not run"};
        Frame();
    }
}

// A step that has no built-in must have a domain, which is used unchecked.
void StepRun::Step(const drev::driver::Step& st) {
    if (st.builtin) {
        st.builtin->run(*this, st);
        return;
    }
    // A domain step returns its reason instead of throwing. It is turned into a StepFailure here,
    // with the step's words joined again, so that both sorts of step reach RunScript the same way.
    if (auto why = st.domain->run(s_, st.words)) {
        std::string words;
        for (auto& x : st.words) words += (words.empty() ? "" : " ") + x;
        throw StepFailure{st.domain->word + (st.words.empty() ? "" : " ") + words, *why};
    }
}

// Returns 0 when the steps all ran, an empty script included, and 1 at the first failure. Later
// steps are not tried, as they would act on a state the failed one did not reach.
int RunScript(const Script& script, Session& session, std::ostream& errors) {
    StepRun run(session);
    for (const Step& step : script.steps) {
        try {
            run.Step(step);
        } catch (const StepFailure& f) {
            errors << script.file << ":" << step.line << ": expected " << f.expected << ", got " << f.got << "\n";
            return 1;
        } catch (const std::exception& e) {
            // Other standard exceptions raised inside a step end the script too, reported against
            // that step's line instead of escaping to the caller.
            errors << script.file << ":" << step.line << ": expected the step to run, got " << e.what() << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace drev::driver
