#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "game/shared/PlayerSettings.h"
#include "sound/SoundPlayer.h"

namespace drev::window {

// The audio drivers SDL should try, in SDL's order of `available`, comma-separated (empty: none can play).
// Without a sound card ALSA, and sndio on top of it, can only fail, and say so at length on standard error;
// the disk and dummy drivers never reach a player's ears.
std::string AudioDrivers(const std::vector<std::string>& available, bool soundCard);

// SDL's audio device, playing what the sound player mixes. Silent (one log line) with no audio device.
class Sound final : public sound::DeviceLock {
public:
    Sound();
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Call once per frame with the current engine's audio model; `restarted` when a new engine took over.
    void Update(const AudioState& audio, bool restarted) { player_->Update(audio, restarted); }
    // The player's master and effects volumes.
    void SetVolumes(const game::PlayerSettings& settings);
    bool open() const { return device_ != 0; }
    int channels() const { return player_->channels(); }

private:
    void Lock() override { SDL_LockAudioDevice(device_); }
    void Unlock() override { SDL_UnlockAudioDevice(device_); }
    static void Callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<sound::SoundPlayer> player_;
};

}  // namespace drev::window
