#include "app/driver/Domains.h"
#include "app/driver/Session.h"
#include "app/launch/Words.h"
#include "game/menus/LevelSelection.h"

namespace drev::driver {

namespace {

using Words = std::vector<std::string>;

void CheckMode(const Words& w) {
    words::Usage(w.size() == 1, "mode N");
    auto n = words::Int(w[0]);
    if (!n || *n < 1 || *n > 3) throw std::invalid_argument("bad mode " + words::Shown(w[0]) + ": 1, 2 or 3");
}

// As if mode N had been chosen on the selection screen: a selection screen wakes here with only that flag
// set, and is put away before its creation step (which would choose mode 1) can run. The next scene reads it
// as the chosen mode (game/shared/ChosenMode.h), which holds the screen that woke last.
std::optional<std::string> RunMode(Session&, const Words& w) {
    int n = *words::Int(w[0]);
    auto o = GameObject::Create("LevelSelection (mode " + w[0] + ")");
    auto screen = o->AddComponent<game::LevelSelection>();
    screen->m1 = n == 1;
    screen->m2 = n == 2;
    screen->m3 = n == 3;
    o->SetActive(false);
    return std::nullopt;
}

}  // namespace

void AddGameplaySteps(Vocabulary& vocabulary) { vocabulary.steps.push_back({"mode", CheckMode, RunMode}); }

}  // namespace drev::driver
