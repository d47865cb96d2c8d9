/*
 * Gives engine tests a fixture that builds and steps an engine, and a behaviour that notes its
 * hooks in one list shared by the whole process. A test fills the catalog, calls Start, which
 * creates the engine that Frames needs, and then reads the noted hooks with Take.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeImpl.h"
#include "engine/loop/Engine.h"

namespace drev::testing {

// Every hook a Recorder sees, as "object:Hook", in order.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

class Recorder : public Behaviour {
public:
    static constexpr const char* kTypeName = "Recorder";
    static void Describe(TypeBuilder<Recorder>& t) {
        t.field("count", &Recorder::count).field("label", &Recorder::label).op("Ping", &Recorder::Ping);
    }
    int count = 0;
    std::string label;
    // Set to false, it keeps the three per-frame hooks out of the list; the other hooks are still
    // noted.
    bool recordFrames = true;

    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void FixedUpdate() override {
        if (recordFrames) note("FixedUpdate");
    }
    void Update() override {
        if (recordFrames) note("Update");
    }
    void LateUpdate() override {
        if (recordFrames) note("LateUpdate");
    }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
    void OnApplicationFocus(bool f) override { note(f ? "Focus(true)" : "Focus(false)"); }
    void Ping() {
        ++count;
        note("Ping");
    }
    void note(const char* hook) { Events().push_back(name() + ":" + hook); }
};

// An engine with a catalog of scenes built by the test, a memory store and no log echo.
class EngineFixture {
public:
    EngineFixture() {
        Log::SetEcho(false);
        Log::Clear();
        Events().clear();
    }
    Engine& Start(std::string_view scene = {}) {
        EngineOptions o;
        o.scenes = &catalog;
        engine = std::make_unique<Engine>(std::move(o));
        engine->Boot(scene);
        return *engine;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
    }
    // The events since the last call.
    std::vector<std::string> Take() {
        // A moved-from vector has no specified content, so the clear below makes the shared list
        // surely empty.
        auto e = std::move(Events());
        Events().clear();
        return e;
    }

    // Declared before the engine, which is given a pointer to it, so that it is destroyed after
    // the engine.
    SceneCatalog catalog;
    std::unique_ptr<Engine> engine;
};

}  // namespace drev::testing
