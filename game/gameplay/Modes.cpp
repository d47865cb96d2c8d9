/*
 * Copies the selection screen's mode flags, or returns the mode-1 defaults without one.
 */
#include "game/gameplay/Modes.h"

#include "game/menus/LevelSelection.h"

namespace drev::game {

ChosenModes CurrentModes() {
    LevelSelection* s = LevelSelection::instance.get();
    if (!s) return {};
    return {s->m1, s->m2, s->m3, true};
}

}  // namespace drev::game
