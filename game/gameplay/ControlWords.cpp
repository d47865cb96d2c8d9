/*
 * Chooses touch or key wording once, at Awake, and copies it into the briefing's three mission
 * lists and the listed texts. The choice is kept in touch_, so a first touch later in the scene
 * changes nothing already placed.
 */
#include "game/gameplay/ControlWords.h"

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/TypeImpl.h"
#include "engine/input/Input.h"

namespace drev::game {

// On Android this holds from the start; on other platforms it turns true once the input has seen a
// touch.
bool PlaysByTouch() { return Application::platform() == PlatformKind::Android || Input::touchSeen(); }

void ControlWords::Describe(TypeBuilder<ControlWords>& t) {
    t.field("briefing", &ControlWords::briefing)
        .field("missionsTouch", &ControlWords::missionsTouch)
        .field("missionsKeys", &ControlWords::missionsKeys)
        .field("missionsm2Touch", &ControlWords::missionsm2Touch)
        .field("missionsm2Keys", &ControlWords::missionsm2Keys)
        .field("missionsm3Touch", &ControlWords::missionsm3Touch)
        .field("missionsm3Keys", &ControlWords::missionsm3Keys)
        .field("texts", &ControlWords::texts)
        .field("textsTouch", &ControlWords::textsTouch)
        .field("textsKeys", &ControlWords::textsKeys)
        .property("touchWords", &ControlWords::touchWords);
}

// Awake: the briefing picks its text at its creation, which comes after every wake of the scene.
void ControlWords::Awake() {
    touch_ = PlaysByTouch();
    if (MissionUI* b = briefing.get()) {
        b->missions = touch_ ? missionsTouch : missionsKeys;
        b->missionsm2 = touch_ ? missionsm2Touch : missionsm2Keys;
        b->missionsm3 = touch_ ? missionsm3Touch : missionsm3Keys;
    }
    const std::vector<std::string>& words = touch_ ? textsTouch : textsKeys;
    // Texts and words pair by index. On a mismatch the shorter list sets the end: with three texts
    // and two words, the third text keeps what the scene gave it.
    if (words.size() != texts.size()) Log::Write("ControlWords: texts and their words differ in number");
    for (std::size_t i = 0; i < texts.size() && i < words.size(); ++i)
        if (texts[i]) texts[i]->text = words[i];
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::ControlWords);
