#include "engine/loop/Engine.h"

#include "engine/core/Current.h"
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
    : urlOpener_(options.urlOpener ? std::move(options.urlOpener) : std::make_unique<RecordingUrlOpener>()),
      javaBridge_(options.javaBridge ? std::move(options.javaBridge) : std::make_unique<RecordingJavaBridge>()),
      clipboard_(options.clipboard ? std::move(options.clipboard) : std::make_unique<RecordingClipboard>()),
      drag_(std::make_unique<PointerDrag>()),
      fingers_(std::make_unique<ui::FingerRouter>()),
      http_(std::make_unique<HttpClient>()),
      previous_(g_current) {
    scenes_.catalog = options.scenes ? options.scenes : &emptyCatalog_;
    app_.platform = options.platform;
    app_.identifier = std::move(options.applicationId);
    app_.urlOpener = urlOpener_.get();
    app_.javaBridge = javaBridge_.get();
    app_.clipboard = clipboard_.get();
    g_current = this;
    store_ = std::make_unique<Store>(options.storePath, StoreOptions{options.storeSync, options.storeOpenPatience});
    MakeCurrent(this);
    if (options.seed) Random::InitState(*options.seed);
    RegisterEngineTypes();
}

Engine::~Engine() {
    Shutdown();
    world_.Clear();
    // Static instances let go of this run's components while the engine that owns them is still here.
    StaticReset::ResetAll();
    g_current = previous_;
    MakeCurrent(previous_);
}

void Engine::MakeCurrent(Engine* e) {
    CurrentSlot<Clock>::Set(e ? &e->clock_ : nullptr);
    CurrentSlot<World>::Set(e ? &e->world_ : nullptr);
    CurrentSlot<RoutineScheduler>::Set(e ? &e->routines_ : nullptr);
    CurrentSlot<Invoker>::Set(e ? &e->invoker_ : nullptr);
    CurrentSlot<SceneState>::Set(e ? &e->scenes_ : nullptr);
    CurrentSlot<ApplicationState>::Set(e ? &e->app_ : nullptr);
    CurrentSlot<InputState>::Set(e ? &e->input_ : nullptr);
    CurrentSlot<AudioState>::Set(e ? &e->audio_ : nullptr);
    CurrentSlot<PhysicsWorld>::Set(e ? &e->physics_ : nullptr);
    CurrentSlot<Store>::Set(e ? e->store_.get() : nullptr);
    CurrentSlot<HttpClient>::Set(e ? e->http_.get() : nullptr);
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

bool Engine::downloadsInFlight() const { return http_->inFlight() > 0; }

void Engine::Boot(std::string_view scene) {
    std::string name(scene.empty() ? scenes_.catalog->First() : std::string(scene));
    pendingFocus_.push_back(true);  // the platform reports the focus once at start-up
    if (!name.empty()) loadNow(name);
}

void Engine::loadNow(const std::string& name) {
    const SceneCatalog::Builder* build = scenes_.catalog->Find(name);
    if (!build) {
        Log::Write("Scene \"" + name + "\" is not in the game; load ignored");
        return;
    }
    world_.UnloadScene();
    scenes_.active = name;
    sceneLoadedAt_ = clock_.frame;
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
    ++clock_.frame;
    routines_.BeginFrame(clock_.frame);
    clock_.unscaledDelta = static_cast<float>(realDelta);
    clock_.delta = static_cast<float>(realDelta * clock_.scale);
    clock_.time += realDelta * clock_.scale;
    clock_.unscaledTime += realDelta;

    // 1. Input sampled; focus changes and pointer drags delivered.
    input_.Sample();
    for (bool f : pendingFocus_) {
        app_.focused = f;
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
    fixedAccumulator_ += realDelta * clock_.scale;
    int steps = 0;
    while (fixedAccumulator_ + kStepSlack >= Clock::kFixedStep) {
        if (steps++ == kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;
            break;
        }
        fixedAccumulator_ -= Clock::kFixedStep;
        clock_.inFixedStep = true;
        world_.RunFixedUpdates();
        physics_.Step(Clock::kFixedStep);
        physics_.DispatchTriggers();
        clock_.inFixedStep = false;
    }

    // 4. Creates of objects made during the physics steps.
    world_.RunPendingStarts();

    // 5. Update.
    world_.RunUpdates();

    // 6. Routines due: one-frame waits, finished waits, finished downloads.
    http_->Deliver();
    routines_.RunDue(clock_.time, clock_.unscaledTime);

    // 7. Scheduled calls due.
    invoker_.RunDue(clock_.time);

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
    if (scenes_.pending) {
        std::string name = std::move(*scenes_.pending);
        scenes_.pending.reset();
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
