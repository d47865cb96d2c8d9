/*
 * Brings the mixer into step with the audio model, once a frame. Update first works out, without
 * the lock, which clips began, which loops ended and which passed to another source, making clips
 * as needed; then it takes the lock and applies the changes together. heard_ marks how far into
 * the model's started list it has read, and loops_ holds the loops it has given the mixer, so a
 * loop that simply goes on is not started again.
 */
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
    // A list shorter than the count has begun again, so it is read from its start.
    if (heard_ > started.size()) heard_ = 0;
    if (!device_) {
        heard_ = started.size();
        return;
    }
    // Clips are made before the lock is taken: the device never waits on a synthesis.
    struct Fresh {
        const std::vector<float>* samples;
        Placement placement;
        std::uint64_t loop, voice;
    };
    std::vector<Fresh> fresh;
    for (; heard_ < started.size(); ++heard_) {
        const Played how = heard_ < played.size() ? played[heard_] : Played{};
        if (!how.loop) fresh.push_back({&clip(started[heard_]), how.placement, 0, how.voice});
    }
    const auto inModel = [&audio](std::uint64_t id) {
        return std::any_of(audio.loops().begin(), audio.loops().end(),
                           [id](const LoopingClip& l) { return l.id == id; });
    };
    std::vector<Loop> gone;
    for (const Loop& l : loops_)
        if (restarted || !inModel(l.id)) gone.push_back(l);
    std::erase_if(loops_, [&](const Loop& l) { return restarted || !inModel(l.id); });
    // A loop that ends as another source starts the same clip is handed over rather than started again.
    struct Handed {
        std::uint64_t from;
        Fresh to;
    };
    std::vector<Handed> handed;
    for (const LoopingClip& l : audio.loops()) {
        if (std::any_of(loops_.begin(), loops_.end(), [&l](const Loop& mine) { return mine.id == l.id; })) continue;
        const std::vector<float>& samples = clip(l.clip);
        const std::string* name = &clips_.find(l.clip)->first;
        // A source that starts its own clip again gets it from the beginning, so only another
        // source's loop matches, except after a restart, when the old and new voice numbers no
        // longer compare.
        auto same = std::find_if(gone.begin(), gone.end(),
                                 [&](const Loop& g) { return *g.clip == l.clip && (restarted || g.voice != l.voice); });
        if (same != gone.end()) {
            handed.push_back({same->id, {&samples, l.placement, l.id, l.voice}});
            // Taken off the list, so the loop is neither stopped below nor handed over twice.
            gone.erase(same);
        } else {
            fresh.push_back({&samples, l.placement, l.id, l.voice});
        }
        loops_.push_back({l.id, name, l.voice});
    }
    // Room for each hand-over that may fail, so that no push_back allocates under the lock.
    fresh.reserve(fresh.size() + handed.size());
    device_->Lock();
    // Must come before the hand-overs and starts, which write the new model's voice numbers: done
    // later, it would wipe those too.
    if (restarted) mixer_.ForgetVoices();
    for (const Loop& g : gone) mixer_.StopLoop(g.id);
    for (const Handed& h : handed)  // one no longer sounding starts afresh
        if (!mixer_.HandOver(h.from, h.to.loop, h.to.placement, h.to.voice)) fresh.push_back(h.to);
    for (const Fresh& f : fresh) mixer_.Start(*f.samples, f.placement, f.loop, f.voice);
    // The global pause holds every voice where it is, to resume there.
    mixer_.paused = audio.paused;
    device_->Unlock();
}

}  // namespace drev::sound
