#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace drev {

// A sound by name; the desktop window maps names to sounds it can play.
struct AudioClip {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

// What has been played, and the global pause. The headless backend is this record; the desktop window
// reads it to make the sounds heard.
class AudioState {
public:
    void Started(const std::string& clip) { started_.push_back(clip); }
    const std::vector<std::string>& started() const { return started_; }
    bool paused = false;

private:
    std::vector<std::string> started_;
};

// The global audio pause.
class AudioListener {
public:
    static bool pause();
    static void SetPause(bool paused);
};

// A source of sound on an object.
class AudioSource final : public Behaviour {
public:
    static constexpr const char* kTypeName = "AudioSource";
    static void Describe(TypeBuilder<AudioSource>& t);

    std::string clip;
    bool playOnAwake = false;
    bool loop = false;
    float volume = 1.0f;

    void Play();
    void PlayOneShot(const std::string& clipName);
    void Stop();
    bool isPlaying() const { return playing_; }

    void OnEnable() override;

private:
    bool playing_ = false;
};

}  // namespace drev
