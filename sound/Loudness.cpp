#include "sound/Loudness.h"

#include <algorithm>
#include <cmath>

namespace drev::sound {

namespace {

using enum ClipKind;
using enum SoundGroup;

// A coin is a reward, not a blast: it sits with the hits, under every shot. The enemy's shot is made a little
// below the player's own, as it is heard from across the street; the music is the quietest thing in a menu.
// clang-format off
constexpr Loudness kTable[] = {
    {PistolShot, Shots, -13},       {RifleShot, Shots, -12},        {ShotgunShot, Shots, -11},
    {SniperShot, Shots, -12},       {MachineGunShot, Shots, -13},   {EnemyShot, Shots, -15},
    {Explosion, Shots, -11},
    {Hit, Impacts, -18},            {HeadShot, Impacts, -18},       {Death, Impacts, -19},
    {Splash, Impacts, -19},         {Heal, Impacts, -21},           {Coin, Impacts, -21},
    {Reload, Handling, -23},        {EmptyClick, Handling, -25},
    {StepSand, Handling, -27},      {StepConcrete, Handling, -27},  {StepGrass, Handling, -27},
    {StepSnow, Handling, -27},      {StepAsphalt, Handling, -27},
    {ButtonClick, Interface, -25},  {Tone, Interface, -26},
    {SuccessSting, Interface, -24}, {FailureSting, Interface, -24},
    {AmbientDesert, Ambience, -31}, {AmbientHarbour, Ambience, -31}, {AmbientForest, Ambience, -31},
    {AmbientSnow, Ambience, -31},   {AmbientCity, Ambience, -31},    {MenuMusic, Ambience, -30},
};
// clang-format on

constexpr float kSilence = -200;

}  // namespace

std::span<const Loudness> LoudnessTable() { return kTable; }

const Loudness& LoudnessOf(ClipKind kind) {
    for (const Loudness& l : kTable)
        if (l.kind == kind) return l;
    return LoudnessOf(Tone);
}

LevelBand BandOf(SoundGroup group) {
    switch (group) {
        case Shots: return {-16, -9};
        case Impacts: return {-22, -16.5f};
        case Handling: return {-29, -22.5f};
        case Interface: return {-28, -22.5f};
        case Ambience: return {-34, -28};
    }
    return {-34, -28};
}

const char* NameOf(SoundGroup group) {
    switch (group) {
        case Shots: return "shots";
        case Impacts: return "impacts";
        case Handling: return "handling";
        case Interface: return "interface";
        case Ambience: return "ambience";
    }
    return "?";
}

float ShortTermLevel(std::span<const float> samples, int sampleRate) {
    const std::size_t window = static_cast<std::size_t>(std::max(sampleRate, 20)) / 20;
    const std::size_t hop = std::max<std::size_t>(1, window / 10);
    double loudest = 0, sum = 0;
    std::size_t in = 0, out = 0;
    // The window slides by a tenth of itself; a clip shorter than it is one window, padded with silence.
    for (std::size_t end = std::min(window, samples.size());; end = std::min(end + hop, samples.size())) {
        for (; in < end; ++in) sum += static_cast<double>(samples[in]) * samples[in];
        for (; out + window < end; ++out) sum -= static_cast<double>(samples[out]) * samples[out];
        loudest = std::max(loudest, sum);
        if (end == samples.size()) break;
    }
    const double ms = loudest / static_cast<double>(window);
    return ms > 1e-20 ? static_cast<float>(10 * std::log10(ms)) : kSilence;
}

void SetLoudness(std::vector<float>& samples, ClipKind kind, int sampleRate) {
    const float level = ShortTermLevel(samples, sampleRate);
    if (level <= kSilence) return;
    float peak = 0;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    float gain = std::pow(10.0f, (LoudnessOf(kind).level - level) / 20);
    if (peak * gain > kClipPeak) gain = kClipPeak / peak;
    for (float& v : samples) v *= gain;
}

}  // namespace drev::sound
