#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/Http.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Fingers.h"

namespace drev {

namespace {
Engine* g_current = nullptr;
// Frames longer than this are not caught up in physics steps (a stall must not snowball).
constexpr int kMaxFixedStepsPerFrame = 17;
constexpr double kStepSlack = 1e-9;
}  // namespace

Engine::Engine(EngineOptions options)
    : scenes_(options.scenes ? options.scenes : &emptyCatalog_),
      urlOpener_(options.urlOpener ? std::move(options.urlOpener) : std::make_unique<RecordingUrlOpener>()),
      javaBridge_(options.javaBridge ? std::move(options.javaBridge) : std::make_unique<RecordingJavaBridge>()),
      clipboard_(options.clipboard ? std::move(options.clipboard) : std::make_unique<RecordingClipboard>()),
      platform_(options.platform),
      appId_(std::move(options.applicationId)),
      drag_(std::make_unique<PointerDrag>()),
      fingers_(std::make_unique<ui::FingerRouter>()),
      http_(std::make_unique<HttpClient>()),
      previous_(g_current) {
    g_current = this;
    store_ = std::make_unique<Store>(options.storePath, options.storeSync);
    if (options.seed) Random::InitState(*options.seed);
    RegisterEngineTypes();
}

Engine::~Engine() {
    Shutdown();
    world_.Clear();
    // Static instances let go of this run's components while the engine that owns them is still here.
    StaticReset::ResetAll();
    g_current = previous_;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

bool Engine::downloadsInFlight() const { return http_->inFlight() > 0; }

void Engine::Boot(std::string_view scene) {
    std::string name(scene.empty() ? scenes_->First() : std::string(scene));
    pendingFocus_.push_back(true);  // the platform reports the focus once at start-up
    if (!name.empty()) loadNow(name);
}

void Engine::RequestLoad(std::string_view name) {
    if (!scenes_->Find(name)) {
        Log::Write("Scene \"" + std::string(name) + "\" is not in the game; load ignored");
        return;
    }
    pendingLoad_ = std::string(name);
}

void Engine::loadNow(const std::string& name) {
    const SceneCatalog::Builder* build = scenes_->Find(name);
    if (!build) {
        Log::Write("Scene \"" + name + "\" is not in the game; load ignored");
        return;
    }
    world_.UnloadScene();
    activeScene_ = name;
    sceneLoadedAt_ = frame_;
    {
        World::BuildScope scope(world_);  // every object wakes when the whole scene is built
        try {
            (*build)();
        } catch (const std::exception& e) {
            Log::Write("Error while building scene \"" + name + "\": " + e.what());
        }
    }
    if (systems_.sceneLoaded) systems_.sceneLoaded();
}

// The frame, in order. Every front end runs the game through this function.
void Engine::Frame(double realDelta) {
    ++frame_;
    routines_.BeginFrame(frame_);
    unscaledDelta_ = static_cast<float>(realDelta);
    deltaTime_ = static_cast<float>(realDelta * timeScale_);
    time_ += realDelta * timeScale_;
    unscaledTime_ += realDelta;

    // 1. Input sampled; focus changes and pointer drags delivered.
    input_.Sample();
    for (bool f : pendingFocus_) {
        focused_ = f;
        world_.DeliverFocus(f);
    }
    pendingFocus_.clear();
    // Fingers reach the interface and its controls first; what they leave is the game's pointer.
    fingers_->Route(world_, input_);
    // Pointer drags on colliders reach their objects before anything updates.
    drag_->Deliver(input_.PointerButtonDown(0), input_.PointerButton(0), input_.pointerPosition());

    // 2. Creates of everything woken since the last frame.
    world_.RunPendingStarts();

    // 3. Physics: fixed steps of game time, none while time stands still.
    fixedAccumulator_ += realDelta * timeScale_;
    int steps = 0;
    while (fixedAccumulator_ + kStepSlack >= fixedStep_) {
        if (steps++ == kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;
            break;
        }
        fixedAccumulator_ -= fixedStep_;
        inFixedStep_ = true;
        world_.RunFixedUpdates();
        physics_.Step(fixedStep_);
        physics_.DispatchTriggers();
        inFixedStep_ = false;
    }

    // 4. Creates of objects made during the physics steps.
    world_.RunPendingStarts();

    // 5. Update.
    world_.RunUpdates();

    // 6. Routines due: one-frame waits, finished waits, finished downloads.
    http_->Deliver();
    routines_.RunDue(time_, unscaledTime_);

    // 7. Scheduled calls due.
    invoker_.RunDue(time_);

    // 8. LateUpdate.
    world_.RunLateUpdates();

    // 9. Tweens. 10. Draw.
    if (systems_.tweens) systems_.tweens();
    if (systems_.draw) systems_.draw();

    // 11. End of frame.
    endOfFrame();
}

void Engine::endOfFrame() {
    world_.FlushDestroys();
    if (pendingLoad_) {
        std::string name = std::move(*pendingLoad_);
        pendingLoad_.reset();
        loadNow(name);
    }
    // Also when nothing new was written: changes a full disk refused (or that another program's lock kept
    // out) land as soon as they can. Never waits: a frame does not stall on someone else's lock.
    if (store_->HasPending()) store_->Flush();
}

void Engine::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    // Transfers still running are dropped, never waited for.
    http_->Stop();
    store_->FlushBeforeClosing();
}

}  // namespace drev
