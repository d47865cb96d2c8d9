#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/ClipSynth.h"
#include "app/desktop/Mixer.h"
#include "engine/audio/Audio.h"
#include "game/shared/PlayerSettings.h"

namespace drev::desktop {

// The audio drivers SDL should try, in SDL's order of `available`, comma-separated (empty: none can play).
// Without a sound card ALSA, and sndio on top of it, can only fail, and say so at length on standard error;
// the disk and dummy drivers never reach a player's ears.
std::string AudioDrivers(const std::vector<std::string>& available, bool soundCard);

// Makes the audio model heard: every clip the game started since the last call plays, mixed on SDL's audio
// device (in stereo when it opens so, each sound where the audio model placed it), and its loops go on until
// they stop; the global pause holds every sound where it is. Silent (one log line) with no audio device.
class Sound {
public:
    static constexpr int kSampleRate = 44100;
    Sound();
    ~Sound();
    Sound(const Sound&) = delete;

    // Call once per frame with the current engine's audio model; `restarted` when a new engine took over.
    void Update(const AudioState& audio, bool restarted);
    // The player's master and effects volumes: the loops of the surroundings follow the master volume alone.
    void SetVolumes(const game::PlayerSettings& settings);
    bool open() const { return device_ != 0; }
    int channels() const { return channels_; }

private:
    static void Callback(void* self, Uint8* stream, int bytes);
    // Made on first use and kept: the mixer's voices point into these.
    const std::vector<float>& clip(const std::string& name);

    SDL_AudioDeviceID device_ = 0;
    int channels_ = 1;
    std::map<std::string, std::unique_ptr<const std::vector<float>>> clips_;
    Mixer mixer_;                       // guarded by the device lock
    std::vector<std::uint64_t> loops_;  // the audio model's loops the mixer plays
    std::size_t heard_ = 0;             // clips of the audio model already started
};

}  // namespace drev::desktop
