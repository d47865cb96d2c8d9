#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace drev {

// How a clip goes on when it reaches its end: Once (and Default) stops it, Loop starts it again, PingPong runs
// it back and forth, ClampForever holds the last pose and keeps playing.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

template <>
struct EnumNames<WrapMode> {
    static constexpr std::array<std::string_view, 5> names{"Default", "Once", "Loop", "PingPong", "ClampForever"};
};

// A clip-based animation on an object: named clips of a length each, one of them playing at a time, on game
// time. The desktop window poses the object from `playing` and `time`; headless runs keep the record only.
class Animation final : public Behaviour {
public:
    static constexpr const char* kTypeName = "Animation";
    static void Describe(TypeBuilder<Animation>& t);

    // The clip that Play() plays.
    std::string clip;
    WrapMode wrapMode = WrapMode::Default;
    // The clips this animation holds, by name, with their lengths in seconds.
    std::vector<std::string> clips;
    std::vector<float> lengths;

    void AddClip(const std::string& name, float seconds);
    bool HasClip(std::string_view name) const;

    // Plays `clip` (or the named clip) from its start; a clip already playing goes on where it is. An unknown
    // clip is logged and nothing plays. Returns whether it plays.
    bool Play();
    bool PlayClip(const std::string& name);
    void Stop();

    bool isPlaying() const { return !playing_.empty(); }
    const std::string& playing() const { return playing_; }
    float time() const { return time_; }
    // Times a clip was started from its beginning.
    int starts() const { return starts_; }

    void Update() override;

private:
    float lengthOf(std::string_view name) const;

    std::string playing_;
    float time_ = 0;
    int direction_ = 1;
    int starts_ = 0;
};

}  // namespace drev
