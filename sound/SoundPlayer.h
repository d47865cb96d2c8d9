#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "sound/Mixer.h"

namespace drev::sound {

// What a platform's audio device gives the player: a lock held while the voices change, since the device
// mixes them on a thread of its own.
class DeviceLock {
public:
    virtual void Lock() = 0;
    virtual void Unlock() = 0;

protected:
    ~DeviceLock() = default;
};

// Makes the audio model heard on a device: every clip the game started since the last call plays, mixed (in
// stereo where the device has two channels, each sound where the audio model placed it, at its kind's
// loudness), and its loops go on until they stop; a clip a source plays again starts that source's voice over.
// A loop that one source stops as another takes up the same clip in the same frame (the menus' music from one
// screen to the next) goes on where it was. The global pause holds every sound where it is. Without a device
// it only keeps count.
class SoundPlayer {
public:
    // `device` null: nothing is heard. `channels`: 1 (mono) or 2 (left, right), as the device opened.
    SoundPlayer(DeviceLock* device, int channels) : device_(device), channels_(channels) {}
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Call once per frame with the current engine's audio model; `restarted` when a new engine took over.
    void Update(const AudioState& audio, bool restarted);
    // Master and effects volumes from 0 to 1: the loops of the surroundings follow the master volume alone.
    void SetVolumes(float master, float effects);
    // The device's callback: `frames` interleaved frames of the device's channels, under its own lock.
    void Mix(float* out, int frames) { mixer_.Mix(out, frames, channels_); }
    // The lowest gain the master bus's limiter applied since the last call (1: it never had to). Under the
    // device's lock, as Mix.
    float TakeLowestGain() { return mixer_.TakeLowestGain(); }
    int channels() const { return channels_; }

private:
    // Made on first use and kept: the mixer's voices point into these.
    const std::vector<float>& clip(const std::string& name);

    DeviceLock* device_;
    int channels_;
    std::map<std::string, std::unique_ptr<const std::vector<float>>> clips_;
    // One of the audio model's loops the mixer plays.
    struct Loop {
        std::uint64_t id;
        const std::string* clip;  // a key of clips_
        std::uint64_t voice;
    };

    Mixer mixer_;  // guarded by the device lock
    std::vector<Loop> loops_;
    std::size_t heard_ = 0;  // clips of the audio model already started
};

}  // namespace drev::sound
