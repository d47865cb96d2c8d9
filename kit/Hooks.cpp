#include "kit/Hooks.h"

#include "engine/core/Object.h"

namespace drev::kit {

namespace {
// The one installed set of hooks, back to none when the game relaunches in the same process.
Static<KitHooks*>& Installed() {
    static Static<KitHooks*> hooks(nullptr);
    return hooks;
}
}  // namespace

void SetHooks(KitHooks* hooks) { Installed() = hooks; }
KitHooks* CurrentHooks() { return Installed().get(); }

}  // namespace drev::kit
