#pragma once

#include <span>
#include <vector>

#include "sound/ClipSynth.h"

namespace drev::sound {

// The groups of sound the mix keeps apart by level, loudest first: the shots, what the shots do (hits,
// deaths, coins), the player's own movement and handling, the interface, the surroundings and the music.
enum class SoundGroup { Shots, Impacts, Handling, Interface, Ambience };

// How loud one kind of sound is made: its level is the RMS of its loudest 50 ms, in dB below full scale, at
// full volume and heard from close by.
struct Loudness {
    ClipKind kind;
    SoundGroup group;
    float level;
};

// The levels a group's kinds keep between, in dB below full scale: the shots' band lies above the impacts',
// the impacts' above the other three.
struct LevelBand {
    float low, high;
};

// Every kind with its group and level, in one table.
std::span<const Loudness> LoudnessTable();
const Loudness& LoudnessOf(ClipKind kind);
LevelBand BandOf(SoundGroup group);
const char* NameOf(SoundGroup group);

// No clip is made louder at its peak than this, whatever its level asks for.
inline constexpr float kClipPeak = 0.89f;  // -1 dB

// The loudness of `samples`: the RMS of their loudest 50 ms (a clip shorter than that counted over 50 ms), in
// dB below full scale; -200 for silence.
float ShortTermLevel(std::span<const float> samples, int sampleRate);
// Scales a clip of `kind` to the level of its kind, its peak held at kClipPeak.
void SetLoudness(std::vector<float>& samples, ClipKind kind, int sampleRate);

}  // namespace drev::sound
