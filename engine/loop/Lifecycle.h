#pragma once

#include <functional>

namespace drev {

class Engine;

// The app's life as the platform reports it (a phone's home button, a call, the system short of memory, the
// process about to end). Every front end reports here: the window from SDL's application events, the driver
// from its `app` steps; what the game does about each is decided once, here.
class Lifecycle {
public:
    explicit Lifecycle(Engine& engine) : engine_(engine) {}

    // Going to the background: behaviours hear OnApplicationPause(true) now (the level pauses where its pause
    // button could be pressed), the global audio pause goes on and the store is flushed at once, as no frame
    // may run again. A second report changes nothing.
    void EnterBackground();
    // Back: the audio pause returns to what it was; the level stays paused for the player to resume.
    void EnterForeground();
    // The system is short of memory: what can be rebuilt is dropped (the `dropRebuildable` hook).
    void LowMemory();
    // The process is about to end: the store is flushed and the game asked to quit.
    void Terminating();

    bool inBackground() const { return background_; }
    bool terminating() const { return terminating_; }
    // Front ends with caches of their own (the renderer's) let go of them here.
    std::function<void()> dropRebuildable;

private:
    Engine& engine_;
    bool background_ = false;
    bool terminating_ = false;
    bool audioPausedBefore_ = false;
};

}  // namespace drev
