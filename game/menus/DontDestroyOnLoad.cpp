/*
 * The first carrier to wake sets a class-wide flag that nothing here clears.
 */
#include "game/menus/DontDestroyOnLoad.h"

#include "engine/core/Log.h"
#include "engine/core/TypeImpl.h"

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
    // The drev:: qualifier is needed: inside this class the bare name means the class itself.
    drev::DontDestroyOnLoad(gameObject());
    created = true;
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::DontDestroyOnLoad);
