#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace drev {

// A sound by name; the desktop window maps names to sounds it can play.
struct AudioClip {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

// How loud a sound is heard and where between the ears: pan -1 is all left, 1 all right.
struct Placement {
    float gain = 1;
    float pan = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
};

// How a sound fades with distance: full up to `near`, then as near / distance, and gone at `far`.
struct Rolloff {
    float near = 5;
    float far = 120;
};

// A sound at `source` as heard by a listener at `listener` whose right hand points along `right` and who
// looks along `forward`. `blend` 0 leaves it where a 2D sound is (centred, full), 1 places it in the world.
Placement Spatialise(const Vec3& source, const Vec3& listener, const Vec3& right, const Vec3& forward, float blend,
                     const Rolloff& rolloff = {});

// How one started clip is heard. `loop` is the id of the loop it began, 0 for a sound played once. `voice` is
// the voice of the source that played it: a source sounds one clip at a time, so a clip started on a voice
// still sounding takes that voice over from its start. 0 (a one-shot) sounds beside everything else.
struct Played {
    Placement placement;
    std::uint64_t loop = 0;
    std::uint64_t voice = 0;
};

// A looped sound going on until its source stops it; `voice` is that source's.
struct LoopingClip {
    std::uint64_t id = 0;
    std::string clip;
    Placement placement;
    std::uint64_t voice = 0;
};

// What has been played, and the global pause. The headless backend is this record; the desktop window
// reads it to make the sounds heard.
class AudioState {
public:
    void Started(const std::string& clip, Placement placement = {}, std::uint64_t voice = 0) {
        started_.push_back(clip);
        played_.push_back({placement, 0, voice});
    }
    // Every clip started, in order; `played()`, of the same length, says how each is heard.
    const std::vector<std::string>& started() const { return started_; }
    const std::vector<Played>& played() const { return played_; }

    // A loop is recorded as started too; it goes on until StopLoop with the id this returns.
    std::uint64_t StartLoop(const std::string& clip, Placement placement = {}, std::uint64_t voice = 0);
    void StopLoop(std::uint64_t id);
    const std::vector<LoopingClip>& loops() const { return loops_; }
    // A voice of its own for a source, never 0.
    std::uint64_t NewVoice() { return nextVoice_++; }

    bool paused = false;

private:
    std::vector<std::string> started_;
    std::vector<Played> played_;
    std::vector<LoopingClip> loops_;
    std::uint64_t nextLoop_ = 1;
    std::uint64_t nextVoice_ = 1;
};

// The running engine's audio record.
AudioState& CurrentAudio();

// The global audio pause.
class AudioListener {
public:
    static bool pause();
    static void SetPause(bool paused);
};

// A source of sound on an object. With `spatialBlend` 1 it is heard from its place in the world, panned and
// fading with distance from the listener (the object tagged "MainCamera"); at 0 (the interface, the player's
// own gun) it stays centred. A looped source plays until stopped, disabled or destroyed. `Play` sounds the
// source's own voice, so playing again restarts the clip rather than doubling it; `PlayOneShot` sounds beside
// whatever the source already plays (shots, steps).
class AudioSource final : public Behaviour {
public:
    static constexpr const char* kTypeName = "AudioSource";
    static void Describe(TypeBuilder<AudioSource>& t);

    std::string clip;
    bool playOnAwake = false;
    bool loop = false;
    float volume = 1.0f;
    float spatialBlend = 0;

    void Play();
    void PlayOneShot(const std::string& clipName);
    void Stop();
    bool isPlaying() const { return playing_; }
    // Where this source would be heard now.
    Placement placement() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // A copy of a source has no loop or voice of its own until it plays.
    struct OwnId {
        std::uint64_t value = 0;
        OwnId() = default;
        OwnId(const OwnId&) {}
        OwnId& operator=(const OwnId&) { return *this; }
    };
    void stopLoop();

    bool playing_ = false;
    OwnId loop_;
    OwnId voice_;
};

}  // namespace drev
