#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "game/gameplay/MissionUI.h"

namespace drev::game {

// Whether the player holds a touch screen: a phone, or a device a finger has already played on.
bool PlaysByTouch();

// Words for the controls in hand. The scene gives every text that names a control twice, in touch words
// and in key words; when the scene starts this puts the right ones in place: the briefings of the three
// modes before the briefing shows its first, and the texts of `texts` (the tutorial's messages).
class ControlWords final : public Behaviour {
public:
    static constexpr const char* kTypeName = "ControlWords";
    static void Describe(TypeBuilder<ControlWords>& t);

    Ref<MissionUI> briefing;
    std::vector<std::string> missionsTouch, missionsKeys;
    std::vector<std::string> missionsm2Touch, missionsm2Keys;
    std::vector<std::string> missionsm3Touch, missionsm3Keys;
    std::vector<Ref<Text>> texts;
    std::vector<std::string> textsTouch, textsKeys;

    bool touchWords() const { return touch_; }

    void Awake() override;

private:
    bool touch_ = false;
};

}  // namespace drev::game
