#include "game/shared/ChosenMode.h"

#include "engine/core/Object.h"

namespace drev::game {

namespace {
// Starts empty again when the game relaunches, as the selection screen's own instance does.
Static<std::shared_ptr<const ModeChooser>> g_chooser;
}  // namespace

void ChooseModesWith(std::shared_ptr<const ModeChooser> chooser) { g_chooser = std::move(chooser); }

ChosenModes CurrentModes() {
    const std::shared_ptr<const ModeChooser>& chooser = g_chooser.get();
    return chooser ? chooser->chosenModes() : ChosenModes{};
}

}  // namespace drev::game
