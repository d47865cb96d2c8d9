#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace drev::game {

// A typewriter: types a message into a text letter by letter.
class AutoType : public Behaviour {
public:
    static constexpr const char* kTypeName = "AutoType";
    static void Describe(TypeBuilder<AutoType>& t);

    float letterPause = 0.2f;  // seconds of game time between two letters

    void typeText(Ref<Text> txt, std::string messg);
    Routine TypeText(Ref<Text> txt);

private:
    std::string message;
};

}  // namespace drev::game
