#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Invoker.h"
#include "engine/core/Platform.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/loop/Lifecycle.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/JavaBridge.h"
#include "engine/store/Store.h"

namespace drev {

class HttpClient;
class PointerDrag;
namespace ui {
class FingerRouter;
}  // namespace ui

struct EngineOptions {
    const SceneCatalog* scenes = nullptr;
    std::filesystem::path storePath;  // empty: a store in memory only
    StoreSync storeSync = StoreSync::Normal;
    // How long a store that cannot be opened at start is tried again (StoreOptions::openPatience).
    std::chrono::milliseconds storeOpenPatience = StoreOptions{}.openPatience;
    std::optional<std::uint32_t> seed;
    PlatformKind platform = PlatformKind::Desktop;
    std::string applicationId = "com.drevmark.game";
    std::unique_ptr<UrlOpener> urlOpener;    // default: recording
    std::unique_ptr<JavaBridge> javaBridge;  // default: recording (the Android build brings the JNI one)
    std::unique_ptr<Clipboard> clipboard;    // default: recording (the desktop window brings the real one)
};

// Registers the engine's own component types, so that their names resolve before an engine runs (every
// engine does it too).
void RegisterEngineTypes();

// Systems that later layers plug into the frame.
struct FrameSystems {
    std::function<void()> tweens;
    std::function<void()> draw;
    // After a scene is built and woken, before its creates run.
    std::function<void()> sceneLoaded;
};

// The engine: one world of scene objects, its clock, routines, scheduled calls, store and services, and the
// frame that steps them. Exactly one is current: it hands each folder its own state (`CurrentClock()`,
// `CurrentAudio()`, `CurrentStore()`, ...), which the static facades (Time, Input, PlayerPrefs, ...) read.
class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Builds the first scene (or `scene`), waking its objects; creates run in the first frame.
    void Boot(std::string_view scene = {});
    // One frame of `realDelta` seconds of real time.
    void Frame(double realDelta);
    // Ends the run: flushes the store. Called by the destructor too.
    void Shutdown();

    World& world() { return world_; }
    PhysicsWorld& physics() { return physics_; }
    RoutineScheduler& routines() { return routines_; }
    Invoker& invoker() { return invoker_; }
    InputState& input() { return input_; }
    // Where each finger went: the interface, a control that follows it, or the game.
    const ui::FingerRouter& fingers() const { return *fingers_; }
    AudioState& audio() { return audio_; }
    Store& store() { return *store_; }
    UrlOpener& urlOpener() { return *urlOpener_; }
    JavaBridge& javaBridge() { return *javaBridge_; }
    Clipboard& clipboard() { return *clipboard_; }
    HttpClient& http() { return *http_; }
    // Downloads started and not yet finished: a front end that runs ahead of the clock paces itself meanwhile.
    bool downloadsInFlight() const;
    FrameSystems& systems() { return systems_; }
    const SceneCatalog& scenes() const { return *scenes_.catalog; }
    PlatformKind platform() const { return app_.platform; }
    const std::string& applicationId() const { return app_.identifier; }

    // Clock.
    const Clock& clock() const { return clock_; }
    float deltaTime() const { return clock_.deltaTime(); }
    float unscaledDeltaTime() const { return clock_.unscaledDelta; }
    double time() const { return clock_.time; }
    double unscaledTime() const { return clock_.unscaledTime; }
    float timeScale() const { return clock_.scale; }
    void SetTimeScale(float s) { clock_.SetScale(s); }
    std::uint64_t frameCount() const { return clock_.frame; }

    // Scenes.
    void RequestLoad(std::string_view name) { scenes_.RequestLoad(name); }
    const std::string& activeScene() const { return scenes_.active; }
    bool loadPending() const { return scenes_.pending.has_value(); }
    // The active scene has run its first frame (every create of the scene done). Between a load, at the end
    // of a frame, and the end of the next frame it is built and woken but not yet started.
    bool sceneStarted() const { return clock_.frame > sceneLoadedAt_; }

    // Focus: delivered to behaviours at the start of the next frame.
    void QueueFocus(bool focused) { pendingFocus_.push_back(focused); }
    bool focused() const { return app_.focused; }

    // Background, foreground, low memory and the end of the process, as the platform reports them.
    Lifecycle& lifecycle() { return lifecycle_; }

    void RequestQuit() { app_.quitRequested = true; }
    bool quitRequested() const { return app_.quitRequested; }

private:
    // Hands every folder the state of `engine` (none: no engine runs).
    static void MakeCurrent(Engine* engine);
    void loadNow(const std::string& name);
    void endOfFrame();

    SceneCatalog emptyCatalog_;
    SceneState scenes_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<UrlOpener> urlOpener_;
    std::unique_ptr<JavaBridge> javaBridge_;
    std::unique_ptr<Clipboard> clipboard_;
    ApplicationState app_;
    Clock clock_;
    PhysicsWorld physics_;  // outlives the world, whose colliders leave it as they go
    World world_;
    RoutineScheduler routines_;
    Invoker invoker_;
    InputState input_;
    AudioState audio_;
    std::unique_ptr<PointerDrag> drag_;
    std::unique_ptr<ui::FingerRouter> fingers_;
    FrameSystems systems_;
    std::unique_ptr<HttpClient> http_;
    Lifecycle lifecycle_{*this};

    double fixedAccumulator_ = 0;
    std::uint64_t sceneLoadedAt_ = 0;  // the frame at whose end the active scene was built
    std::vector<bool> pendingFocus_;
    bool shutDown_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace drev
