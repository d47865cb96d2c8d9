#pragma once

#include <string>

#include "engine/core/GameObject.h"

namespace drev::game {

// Pauses the level when the player leaves it: Escape, or the game losing the input focus (a call, the
// home button, another window). It presses the level's own pause button, and only where a player could:
// the button shown, pressable and not covered (the briefing, an outcome panel), and game time running.
class AutoPause final : public Behaviour {
public:
    static constexpr const char* kTypeName = "AutoPause";
    static void Describe(TypeBuilder<AutoPause>& t);

    Ref<GameObject> pauseButton;
    std::string key = "escape";

    void Update() override;
    void OnApplicationFocus(bool focused) override;
    // True when the pause button was pressed.
    bool PauseNow();
};

}  // namespace drev::game
