#include "engine/audio/Audio.h"

#include "engine/core/Engine.h"

namespace drev {

bool AudioListener::pause() { return Engine::Current().audio().paused; }
void AudioListener::SetPause(bool paused) { Engine::Current().audio().paused = paused; }

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .readOnly("isPlaying", &AudioSource::playing_)
        .op("Play", &AudioSource::Play)
        .op("Stop", &AudioSource::Stop);
}

void AudioSource::Play() {
    if (clip.empty()) return;
    playing_ = true;
    Engine::Current().audio().Started(clip);
}

void AudioSource::PlayOneShot(const std::string& clipName) {
    if (!clipName.empty()) Engine::Current().audio().Started(clipName);
}

void AudioSource::Stop() { playing_ = false; }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

}  // namespace drev
