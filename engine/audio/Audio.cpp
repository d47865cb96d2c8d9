/*
 * Works out how loud and how far to one side a sound is heard, and records what is played in the
 * current AudioState. An AudioSource computes its placement when Play or PlayOneShot is called and
 * hands it over with the clip. For a loop it keeps the id it gets back, which it needs to end that
 * loop later.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Current.h"
#include "engine/core/TypeImpl.h"

namespace drev {

Placement Spatialise(const Vec3& source, const Vec3& listener, const Vec3& right, const Vec3& forward, float blend,
                     const Rolloff& rolloff) {
    blend = std::clamp(blend, 0.0f, 1.0f);
    const Vec3 to = source - listener;
    const float distance = to.magnitude();
    if (blend <= 0 || !std::isfinite(distance)) return {};
    float gain = 1, pan = 0;
    if (distance > rolloff.near) {
        gain = rolloff.near / distance;
        // The last stretch to `far` fades to nothing, so a sound does not stop at a step.
        const float fadeFrom = rolloff.far * 0.75f;
        // With near 2 and far 20 the fade starts at 15, so at distance 16 the gain is 2/16 * 4/5 =
        // 0.1.
        if (distance >= rolloff.far) gain = 0;
        else if (distance > fadeFrom) gain *= (rolloff.far - distance) / (rolloff.far - fadeFrom);
    }
    // A source almost on top of the listener has no usable direction, so pan stays 0 and the
    // division is avoided.
    if (distance > 1e-4f) {
        const Vec3 dir = to * (1 / distance);
        pan = std::clamp(Vec3::Dot(dir, right.normalized()), -1.0f, 1.0f);
        // Behind the head sounds a little duller than in front.
        if (Vec3::Dot(dir, forward.normalized()) < 0) gain *= 1 + 0.2f * Vec3::Dot(dir, forward.normalized());
    }
    // Blends from the flat sound (gain 1, pan 0) to the placed one: gain 0.1 at blend 0.5 gives
    // 0.55.
    return {1 + (gain - 1) * blend, pan * blend};
}

std::uint64_t AudioState::StartLoop(const std::string& clip, Placement placement, std::uint64_t voice) {
    started_.push_back(clip);
    // The played entry and the loop entry carry the same id, which is also the one returned.
    played_.push_back({placement, nextLoop_, voice});
    loops_.push_back({nextLoop_, clip, placement, voice});
    return nextLoop_++;
}

void AudioState::StopLoop(std::uint64_t id) {
    // Only the list of running loops shrinks; the records of what was started stay. An unknown id
    // changes nothing.
    std::erase_if(loops_, [id](const LoopingClip& l) { return l.id == id; });
}

AudioState& CurrentAudio() { return CurrentSlot<AudioState>::Get(); }

bool AudioListener::pause() { return CurrentAudio().paused; }
void AudioListener::SetPause(bool paused) { CurrentAudio().paused = paused; }

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .readOnly("isPlaying", &AudioSource::playing_)
        .op("Play", &AudioSource::Play)
        .op("Stop", &AudioSource::Stop);
}

Placement AudioSource::placement() const {
    Placement p;
    if (spatialBlend > 0) {
        // Without an object tagged MainCamera the default placement stands, scaled by volume
        // alone.
        if (auto ears = GameObject::FindWithTag("MainCamera")) {
            const Transform& head = ears->transform;
            p = Spatialise(transform().position(), head.position(), head.right(), head.forward(), spatialBlend);
        }
    }
    // A negative, infinite or NaN volume counts as silence.
    p.gain *= std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f;
    return p;
}

void AudioSource::Play() {
    if (clip.empty()) return;
    playing_ = true;
    AudioState& audio = CurrentAudio();
    // The voice is requested on the first play and kept, so later plays of this source share it.
    if (!voice_.value) voice_.value = audio.NewVoice();
    if (loop) {
        // Ends the previous loop before its id is overwritten, since nothing could stop it
        // afterwards.
        stopLoop();
        loop_.value = audio.StartLoop(clip, placement(), voice_.value);
    } else {
        audio.Started(clip, placement(), voice_.value);
    }
}

void AudioSource::PlayOneShot(const std::string& clipName) {
    // Passes no voice of this source and leaves its playing state alone, so Stop does not affect
    // it.
    if (!clipName.empty()) CurrentAudio().Started(clipName, placement());
}

void AudioSource::Stop() {
    playing_ = false;
    stopLoop();
}

void AudioSource::stopLoop() {
    // Id 0 means no loop. Has() is asked first because a source can be stopped when no AudioState
    // is current.
    if (loop_.value && CurrentSlot<AudioState>::Has()) CurrentAudio().StopLoop(loop_.value);
    loop_.value = 0;
}

void AudioSource::OnEnable() {
    // Runs on every enable, so switching the source off and on plays the clip again.
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // Only a running loop is ended; a clip played without looping is left as it is.
    if (loop_.value) Stop();
}

}  // namespace drev

DREV_REGISTER_TYPE(drev::AudioSource);
