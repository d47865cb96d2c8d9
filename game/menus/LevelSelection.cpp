#include "game/menus/LevelSelection.h"

namespace drev::game {

StaticRef<LevelSelection> LevelSelection::instance;

void LevelSelection::Describe(TypeBuilder<LevelSelection>& t) {
    t.field("m1", &LevelSelection::m1).field("m2", &LevelSelection::m2).field("m3", &LevelSelection::m3);
}

void LevelSelection::Awake() { instance = this; }

void LevelSelection::Start() {
    m1 = true;  // a freshly opened screen has mode 1 chosen
    Time::SetTimeScale(1);
}

}  // namespace drev::game
