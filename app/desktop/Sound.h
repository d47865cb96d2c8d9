#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "game/shared/PlayerSettings.h"

namespace drev::desktop {

// The game ships no recorded sounds: each clip name is a short tone made here, the same every time.
std::vector<float> SynthesiseClip(const std::string& name, int sampleRate);

// The audio drivers SDL should try, in SDL's order of `available`, comma-separated (empty: none can play).
// Without a sound card ALSA, and sndio on top of it, can only fail, and say so at length on standard error;
// the disk and dummy drivers never reach a player's ears.
std::string AudioDrivers(const std::vector<std::string>& available, bool soundCard);

// Makes the audio model heard: every clip the game started since the last call plays, mixed on SDL's audio
// device; the global pause holds every sound where it is. Silent (one log line) with no audio device.
class Sound {
public:
    static constexpr int kSampleRate = 44100;
    Sound();
    ~Sound();
    Sound(const Sound&) = delete;

    // Call once per frame with the current engine's audio model; `restarted` when a new engine took over.
    void Update(const AudioState& audio, bool restarted);
    // The player's master and effects volumes.
    void SetVolumes(const game::PlayerSettings& settings);
    bool open() const { return device_ != 0; }

private:
    struct Voice {
        std::shared_ptr<const std::vector<float>> samples;
        std::size_t at = 0;
    };
    static void Callback(void* self, Uint8* stream, int bytes);
    void mix(float* out, int frames);

    SDL_AudioDeviceID device_ = 0;
    std::map<std::string, std::shared_ptr<const std::vector<float>>> clips_;
    std::vector<Voice> voices_;  // guarded by the device lock
    float gain_ = 0.8f;
    std::size_t heard_ = 0;  // clips of the audio model already started
    bool paused_ = false;
};

}  // namespace drev::desktop
