#include "sound/SoundPlayer.h"

#include <algorithm>

#include "sound/ClipSynth.h"

namespace drev::sound {

void SoundPlayer::SetVolumes(float master, float effects) {
    master = std::clamp(master, 0.0f, 1.0f);
    effects = std::clamp(effects, 0.0f, 1.0f);
    if (!device_) return;
    device_->Lock();
    mixer_.effectsGain = master * effects;
    mixer_.ambientGain = master;
    device_->Unlock();
}

const std::vector<float>& SoundPlayer::clip(const std::string& name) {
    auto it = clips_.find(name);
    if (it == clips_.end())
        it = clips_.emplace(name, std::make_unique<const std::vector<float>>(SynthesiseClip(name, kSampleRate))).first;
    return *it->second;
}

void SoundPlayer::Update(const AudioState& audio, bool restarted) {
    if (restarted) heard_ = 0;
    const auto& started = audio.started();
    const auto& played = audio.played();
    if (heard_ > started.size()) heard_ = 0;
    if (!device_) {
        heard_ = started.size();
        return;
    }
    // Clips are made before the lock is taken: the device never waits on a synthesis.
    struct Fresh {
        const std::vector<float>* samples;
        Placement placement;
        std::uint64_t loop;
    };
    std::vector<Fresh> fresh;
    for (; heard_ < started.size(); ++heard_) {
        const Played how = heard_ < played.size() ? played[heard_] : Played{};
        if (!how.loop) fresh.push_back({&clip(started[heard_]), how.placement, 0});
    }
    std::vector<std::uint64_t> gone;
    for (std::uint64_t id : loops_)
        if (restarted ||
            std::none_of(audio.loops().begin(), audio.loops().end(), [id](const LoopingClip& l) { return l.id == id; }))
            gone.push_back(id);
    std::erase_if(loops_, [&gone](std::uint64_t id) { return std::find(gone.begin(), gone.end(), id) != gone.end(); });
    for (const LoopingClip& l : audio.loops()) {
        if (std::find(loops_.begin(), loops_.end(), l.id) != loops_.end()) continue;
        fresh.push_back({&clip(l.clip), l.placement, l.id});
        loops_.push_back(l.id);
    }
    device_->Lock();
    for (std::uint64_t id : gone) mixer_.StopLoop(id);
    for (const Fresh& f : fresh) mixer_.Start(*f.samples, f.placement, f.loop);
    // The global pause holds every voice where it is, to resume there.
    mixer_.paused = audio.paused;
    device_->Unlock();
}

}  // namespace drev::sound
