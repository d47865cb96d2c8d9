#pragma once

#include "engine/core/GameObject.h"

namespace drev::game {

// The harbour basin's swell: the object's children (wave crests lying along z) roll across x from `from`
// towards `to` at `speed` units a second, evenly spaced, each starting again at `from` when it reaches `to`,
// and rise and fall by `rise` over `period` seconds, each a little after the one before. Positions follow
// game time alone, so a paused level's water stands still. With no way to go (`from` equal to `to`) or no
// `period` above 0 it stands still too, and says so once in the log.
class Waves final : public Behaviour {
public:
    static constexpr const char* kTypeName = "Waves";
    static void Describe(TypeBuilder<Waves>& t);

    float from = 0, to = 10;
    float speed = 1;
    float rise = 0.1f;
    float period = 4;

    void Awake() override;
    void Update() override;

private:
    float baseY_ = 0;  // the crests' height at rest, from the first child when woken
    bool warned_ = false;
};

}  // namespace drev::game
