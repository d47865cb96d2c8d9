/*
 * Lets one object survive scene loads, using a flag shared by the whole class that is raised once
 * and not lowered here.
 */
#include "game/menus/DontDestroyOnLoad.h"

#include "engine/core/Log.h"

namespace drev::game {

Static<bool> DontDestroyOnLoad::created{false};

void DontDestroyOnLoad::Describe(TypeBuilder<DontDestroyOnLoad>& t) {
    t.property("created", &DontDestroyOnLoad::isCreated);
}

void DontDestroyOnLoad::Awake() {
    Log::Write("Dont destroy : " + object().name());
    if (created) {
        Destroy(gameObject());
        return;
    }
    // The qualifier is needed: inside this class the bare name means the class itself, not the
    // engine's function.
    drev::DontDestroyOnLoad(gameObject());
    created = true;
}

}  // namespace drev::game
