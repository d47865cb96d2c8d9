#pragma once

#include <string>

#include "engine/core/GameObject.h"

namespace drev::game {

// Pauses the level when the player leaves it: Escape or the back key, the game losing the input focus (a
// call, another window) or the app going to the background (the home button). It presses the level's own
// pause button, and only where a player could: the button shown, pressable and not covered (the briefing, an
// outcome panel), and game time running. Over the pause panel the same keys press its resume button, under
// the same rule; leaving the app never resumes.
class AutoPause final : public Behaviour {
public:
    static constexpr const char* kTypeName = "AutoPause";
    static void Describe(TypeBuilder<AutoPause>& t);

    Ref<GameObject> pauseButton;
    Ref<GameObject> resumeButton;
    std::string key = "escape";

    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    // True when the pause button was pressed.
    bool PauseNow();
};

}  // namespace drev::game
