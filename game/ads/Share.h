#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace drev::game {

// The share button: sends the game's challenge text through the platform's share sheet (on the desktop,
// also to the clipboard). One request at a time: presses are ignored until the game has the focus again.
class share final : public Behaviour {
public:
    static constexpr const char* kTypeName = "share";
    static constexpr const char* kSubject = "Drevmark";
    static constexpr const char* kChooserTitle = "Share your high score";
    // The sheet takes the focus a few frames after it is asked for; one that never comes within this many
    // seconds of real time (no sheet opened) must not hold the button for good.
    static constexpr double kFocusLossWait = 1.0;
    static void Describe(TypeBuilder<share>& t);

    Ref<Button> shareButton;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnApplicationFocus(bool focused) override;

    void ShareText();

    // The challenge text with the store address of the game's own application identifier.
    static std::string Message();

private:
    Routine ShareTextInAnroid();
    void SendIntent();

    bool isFocus = false;
    bool isProcessing = false;
    int focusLosses_ = 0;
};

}  // namespace drev::game
