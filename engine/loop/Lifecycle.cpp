#include "engine/loop/Lifecycle.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"

namespace drev {

void Lifecycle::EnterBackground() {
    if (background_) return;
    background_ = true;
    engine_.world().DeliverApplicationPause(true);
    audioPausedBefore_ = engine_.audio().paused;
    engine_.audio().paused = true;
    // After the behaviours, so that what they write on the way out is kept too. The app may be ended in the
    // background without another frame: this save may wait a little for another program's lock.
    engine_.store().Flush(engine_.store().ClosingPatience());
}

void Lifecycle::EnterForeground() {
    if (!background_) return;
    background_ = false;
    engine_.audio().paused = audioPausedBefore_;
    engine_.world().DeliverApplicationPause(false);
}

void Lifecycle::LowMemory() {
    Log::Write("Low memory: dropping what can be rebuilt");
    if (dropRebuildable) dropRebuildable();
}

void Lifecycle::Terminating() {
    terminating_ = true;
    engine_.store().FlushBeforeClosing();
    engine_.RequestQuit();
}

}  // namespace drev
