/*
 * Attaches AudioSource components, and for an environment's ground a footstep surface, to objects
 * its callers pass in; playback is left to the playOnAwake flag set on every source.
 */
#include "scenes/SceneSounds.h"

#include "engine/audio/Audio.h"
#include "kit/Footsteps.h"

namespace drev::scenes {

namespace {

struct Surroundings {
    const char* ambient;
    const char* footsteps;
};

// In the order of kEnvironments: desert town, harbour (its quay), forest, snow base, night city.
constexpr Surroundings kSurroundings[] = {
    {"ambient-desert", "step-sand"}, {"ambient-harbour", "step-concrete"}, {"ambient-forest", "step-grass"},
    {"ambient-snow", "step-snow"},   {"ambient-city", "step-asphalt"},
};

}  // namespace

void BlastSound(GameObject& blast) {
    auto sound = blast.AddComponent<AudioSource>();
    sound->clip = "explosion";
    sound->playOnAwake = true;
    // The one source here given a spatial blend, so the bang belongs to a place while music,
    // ambience and stings leave the setting at its default.
    sound->spatialBlend = 1;
}

void EnvironmentSounds(GameObject& root, GameObject& ground, std::size_t index) {
    // The table has five rows, so an index of 5 or more returns before either object gains a
    // component.
    if (index >= std::size(kSurroundings)) return;
    auto ambient = root.AddComponent<AudioSource>();
    ambient->clip = kSurroundings[index].ambient;
    ambient->loop = true;
    ambient->playOnAwake = true;
    ground.AddComponent<kit::Ground>()->footstepSound = kSurroundings[index].footsteps;
}

void MenuMusic(GameObject& canvas) {
    auto music = canvas.AddComponent<AudioSource>();
    music->clip = "music-menu";
    music->loop = true;
    music->playOnAwake = true;
}

void OutcomeSting(GameObject& panel, bool won) {
    auto sting = panel.AddComponent<AudioSource>();
    sting->clip = won ? "sting-success" : "sting-failure";
    sting->playOnAwake = true;
}

}  // namespace drev::scenes
