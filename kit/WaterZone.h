#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "kit/Defs.h"

namespace drev::kit {

// Water, on an object with a trigger collider. The player (the object tagged playerTag, with a Player)
// falling or jumping into it splashes: the splash object is shown, the splash sound plays and the game's
// water hook is called. Walking in on the ground, and anything else entering, does nothing.
class WaterZone final : public Behaviour, public WaterDef {
public:
    static constexpr const char* kTypeName = "WaterZone";
    static void Describe(TypeBuilder<WaterZone>& t);

    Ref<GameObject> splash;        // optional: shown on a splash
    Ref<AudioSource> splashSound;  // the audio source on this object when left empty

    void Apply(const WaterDef& def) { static_cast<WaterDef&>(*this) = def; }
    int splashes() const { return splashes_; }

    void Awake() override;
    void OnTriggerEnter(Ref<Collider> other) override;

private:
    int splashes_ = 0;
};

}  // namespace drev::kit
