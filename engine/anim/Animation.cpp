/*
 * Advances one named clip per object on game time and decides what happens at its end. PlayClip
 * sets the playing name, time and direction, Update moves the time by those each frame, and Stop
 * clears the name. An empty playing name is the whole of the stopped state, so Update does nothing
 * until a play succeeds.
 */
#include "engine/anim/Animation.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"

namespace drev {

void Animation::Describe(TypeBuilder<Animation>& t) {
    t.field("clip", &Animation::clip)
        .field("wrapMode", &Animation::wrapMode)
        .field("clips", &Animation::clips)
        .field("lengths", &Animation::lengths)
        .property("isPlaying", &Animation::isPlaying)
        .property("playing", &Animation::playing)
        .property("time", &Animation::time)
        .property("starts", &Animation::starts)
        .op("Play", &Animation::Play)
        .op("PlayClip", &Animation::PlayClip)
        .op("Stop", &Animation::Stop);
}

void Animation::AddClip(const std::string& name, float seconds) {
    clips.push_back(name);
    // Pads or trims the lengths first, so that the new one lands at its clip's index: with 3 names
    // and 1 length, adding a fourth gives lengths 0 to slots 1 and 2.
    lengths.resize(clips.size() - 1);
    lengths.push_back(seconds);
}

bool Animation::HasClip(std::string_view name) const {
    for (auto& c : clips)
        if (c == name) return true;
    return false;
}

float Animation::lengthOf(std::string_view name) const {
    // With duplicate names the first entry wins; a name without a length counts as 0.
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i] == name) return i < lengths.size() ? lengths[i] : 0.0f;
    return 0.0f;
}

bool Animation::Play() { return PlayClip(clip); }

bool Animation::PlayClip(const std::string& name) {
    // An unknown name returns before any state changes, so a clip already playing carries on.
    if (!HasClip(name)) {
        Log::Write("Animation on " + object().name() + ": no clip \"" + name + "\" to play");
        return false;
    }
    if (playing_ == name) return true;
    playing_ = name;
    time_ = 0;
    direction_ = 1;
    ++starts_;
    return true;
}

void Animation::Stop() {
    playing_.clear();
    time_ = 0;
}

void Animation::Update() {
    if (playing_.empty()) return;
    const float length = lengthOf(playing_);
    time_ += Time::deltaTime() * static_cast<float>(direction_);
    // Handled before the switch because fmod by zero gives NaN.
    if (length <= 0) {
        if (wrapMode == WrapMode::Default || wrapMode == WrapMode::Once) Stop();
        else time_ = 0;
        return;
    }
    switch (wrapMode) {
        case WrapMode::Default:
        case WrapMode::Once:
            if (time_ >= length) Stop();
            break;
        // The remainder keeps the overshoot: length 2 at time 2.1 goes on from 0.1.
        case WrapMode::Loop: time_ = std::fmod(time_, length); break;
        case WrapMode::PingPong:
            if (time_ >= length) {
                // Reflects the overshoot off the end: length 2 at time 2.1 becomes 1.9, now
                // running backwards.
                time_ = 2 * length - time_;
                direction_ = -1;
            } else if (time_ <= 0) {
                time_ = -time_;
                direction_ = 1;
            }
            break;
        case WrapMode::ClampForever:
            if (time_ > length) time_ = length;
            break;
    }
}

}  // namespace drev

DREV_REGISTER_TYPE(drev::Animation);
