#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drev::sound {

// The kinds of sound the game makes. Each has a character of its own, so that a player tells a shotgun from
// a rifle or sand from snow by ear alone.
enum class ClipKind {
    PistolShot,
    RifleShot,
    ShotgunShot,
    SniperShot,
    MachineGunShot,
    EnemyShot,
    Reload,
    EmptyClick,
    ButtonClick,
    StepSand,
    StepConcrete,
    StepGrass,
    StepSnow,
    StepAsphalt,
    Hit,
    HeadShot,
    Death,
    Explosion,
    Splash,
    Heal,
    Coin,
    AmbientDesert,
    AmbientHarbour,
    AmbientForest,
    AmbientSnow,
    AmbientCity,
    MenuMusic,
    SuccessSting,
    FailureSting,
    Tone,  // any other name: a short tone of a pitch of its own
};

struct ClipName {
    std::string_view name;
    ClipKind kind;
};

// Every clip name the game plays, with its kind; a name that is not here is a Tone.
std::span<const ClipName> ClipNames();
ClipKind KindOf(std::string_view name);
bool IsAmbient(ClipKind kind);
// Ambient kinds and the music are made to loop: their last sample runs on into their first.
bool Loops(ClipKind kind);

// The game ships no recorded sounds: each clip is made here from a seed of its name, the same every time, at
// the loudness of its kind (sound/Loudness.h).
std::vector<float> SynthesiseClip(const std::string& name, int sampleRate);

}  // namespace drev::sound
