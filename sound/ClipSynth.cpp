#include "sound/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <numbers>

#include "sound/Hexwave.h"
#include "sound/Loudness.h"

namespace drev::sound {

namespace {

using enum ClipKind;

// clang-format off
constexpr ClipName kNames[] = {
    {"pistol", PistolShot},       {"shot-pistol", PistolShot},
    {"shot", RifleShot},          {"rifle", RifleShot},          {"shot-rifle", RifleShot},
    {"shot-shotgun", ShotgunShot}, {"shot-sniper", SniperShot},  {"shot-mg", MachineGunShot},
    {"enemyshot", EnemyShot},     {"reload", Reload},            {"empty", EmptyClick},
    {"click", ButtonClick},
    {"step-sand", StepSand},      {"step-concrete", StepConcrete}, {"step-grass", StepGrass},
    {"step-snow", StepSnow},      {"step-asphalt", StepAsphalt},
    {"hit", Hit},                 {"headshot", HeadShot},        {"death", Death},
    {"explosion", Explosion},     {"blast", Explosion},          {"splash", Splash},
    {"heal", Heal},               {"coin", Coin},                {"coins", Coin},
    {"ambient-desert", AmbientDesert}, {"ambient-harbour", AmbientHarbour}, {"ambient-forest", AmbientForest},
    {"ambient-snow", AmbientSnow},     {"ambient-city", AmbientCity},
    {"music-menu", MenuMusic},    {"sting-success", SuccessSting}, {"sting-failure", FailureSting},
};
// clang-format on

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

std::uint32_t Hash(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// The clip's own seed, so that two clips never share their noise.
struct Rng {
    std::uint32_t s;
    float white() {  // -1 … 1
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s) / 4294967295.0f * 2 - 1;
    }
    float uniform() { return white() * 0.5f + 0.5f; }
};

enum class Pass { Low, High, Band };

// A two-pole filter (the usual cookbook shapes); the band pass peaks at unity.
struct Filter {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    Filter() = default;
    Filter(Pass pass, float hz, float q, int sampleRate) { set(pass, hz, q, sampleRate); }
    void set(Pass pass, float hz, float q, int sampleRate) {
        const float w = kTwoPi * std::clamp(hz, 10.0f, 0.45f * static_cast<float>(sampleRate)) /
                        static_cast<float>(sampleRate);
        const float c = std::cos(w), alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        switch (pass) {
            case Pass::Low: b0 = b2 = (1 - c) / 2 / a0, b1 = (1 - c) / a0; break;
            case Pass::High: b0 = b2 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0; break;
            case Pass::Band: b0 = alpha / a0, b1 = 0, b2 = -alpha / a0; break;
        }
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }
    float operator()(float x) {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

float Decay(float t, float tau) { return std::exp(-t / tau); }
float Attack(float t, float seconds) { return t < seconds ? t / seconds : 1.0f; }
// The last `seconds` of a sound `length` long fade out, so that a held note does not stop at a step.
float Release(float t, float length, float seconds) {
    return seconds > 0 && t > length - seconds ? std::max(0.0f, (length - t) / seconds) : 1.0f;
}

// A clip being made: sounds are added at a time into one buffer.
class Clip {
public:
    Clip(int sampleRate, float seconds, std::uint32_t seed)
        : rate(sampleRate),
          samples(static_cast<std::size_t>(seconds * static_cast<float>(sampleRate))),
          rng{seed | 1u} {}

    const int rate;
    std::vector<float> samples;
    Rng rng;

    std::size_t at(float seconds) const {
        return std::min(samples.size(), static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(rate)));
    }
    float time(std::size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }

    // Filtered noise from `start` for `length` seconds: rising over `attack`, falling with time constant `tau`.
    void noise(float start, float length, Pass pass, float hz, float q, float attack, float tau, float gain) {
        Filter f(pass, hz, q, rate);
        for (std::size_t i = at(start), end = at(start + length); i < end; ++i) {
            const float t = time(i) - start;
            samples[i] += gain * Attack(t, attack) * Decay(t, tau) * f(rng.white());
        }
    }
    // A sine gliding from `from` to `to` Hz (exponentially, over `glide` seconds): the body of a thump.
    void sine(float start, float length, float from, float to, float glide, float attack, float tau, float gain,
              float release = 0) {
        double phase = 0;
        for (std::size_t i = at(start), end = at(start + length); i < end; ++i) {
            const float t = time(i) - start;
            const float hz = to + (from - to) * Decay(t, glide);
            phase += kTwoPi * hz / static_cast<float>(rate);
            samples[i] += gain * Attack(t, attack) * Decay(t, tau) * Release(t, length, release) *
                          static_cast<float>(std::sin(phase));
        }
    }
    // A tone of stb_hexwave's shapes, its pitch following `hz` (called with the time into the tone).
    template <class Pitch>
    void hexTone(float start, float length, const HexShape& shape, Pitch hz, float attack, float tau, float gain,
                 float release = 0) {
        Hexwave osc(shape);
        float block[64];
        std::size_t i = at(start);
        const std::size_t end = at(start + length);
        while (i < end) {
            const int n = static_cast<int>(std::min<std::size_t>(64, end - i));
            osc.Generate(block, n, hz(time(i) - start) / static_cast<float>(rate));
            for (int k = 0; k < n; ++k, ++i) {
                const float t = time(i) - start;
                samples[i] += gain * Attack(t, attack) * Decay(t, tau) * Release(t, length, release) * block[k];
            }
        }
    }
    // Every sample through one filter, as heard from further away or through a wall.
    void filter(Pass pass, float hz, float q) {
        Filter f(pass, hz, q, rate);
        for (float& s : samples) s = f(s);
    }
    // Copies of the clip so far, later and duller: the echo of a shot off far hills.
    void echo(std::initializer_list<std::pair<float, float>> delaysAndGains, float dullHz) {
        const std::vector<float> dry = samples;
        for (auto [delay, gain] : delaysAndGains) {
            Filter f(Pass::Low, dullHz, 0.7f, rate);
            for (std::size_t i = at(delay), j = 0; i < samples.size(); ++i, ++j) samples[i] += gain * f(dry[j]);
        }
    }
};

// The shapes stb_hexwave names: a saw for voices, a triangle for chimes, a square for blips.
constexpr HexShape kSaw{1, 0, 0, 0}, kTriangle{1, 0.5f, 0, 0}, kSquare{1, 0, 1, 0};

auto Constant(float hz) {
    return [hz](float) { return hz; };
}

void Shot(Clip& c, ClipKind kind) {
    using enum Pass;
    switch (kind) {
        case PistolShot:  // a dry crack with little body
            c.noise(0, 0.2f, High, 1800, 0.7f, 0.0005f, 0.012f, 1.0f);
            c.noise(0, 0.25f, Low, 1200, 0.7f, 0.001f, 0.04f, 0.7f);
            c.sine(0, 0.12f, 260, 140, 0.02f, 0.001f, 0.025f, 0.35f);
            break;
        case RifleShot:  // a crack, a full body and a short tail
            c.noise(0, 0.1f, High, 2500, 0.7f, 0.0003f, 0.007f, 0.8f);
            c.noise(0, 0.45f, Low, 1600, 0.7f, 0.001f, 0.08f, 0.8f);
            c.noise(0, 0.45f, Low, 450, 0.7f, 0.004f, 0.15f, 0.5f);
            c.sine(0, 0.2f, 160, 90, 0.03f, 0.001f, 0.05f, 0.5f);
            break;
        case ShotgunShot:  // a low boom that pushes air
            c.noise(0, 0.8f, Low, 550, 0.7f, 0.002f, 0.16f, 1.0f);
            c.sine(0, 0.6f, 75, 42, 0.08f, 0.002f, 0.14f, 0.9f);
            c.noise(0, 0.05f, High, 1200, 0.7f, 0.0005f, 0.006f, 0.25f);
            break;
        case SniperShot:  // the sharpest crack, then its echo off the hills
            c.noise(0, 0.15f, High, 3200, 0.7f, 0.0002f, 0.004f, 1.0f);
            c.noise(0, 0.3f, Low, 2200, 0.7f, 0.0005f, 0.05f, 0.6f);
            c.sine(0, 0.2f, 120, 70, 0.03f, 0.001f, 0.05f, 0.4f);
            c.echo({{0.28f, 0.4f}, {0.62f, 0.22f}, {1.0f, 0.12f}}, 900);
            break;
        case MachineGunShot:  // short and punchy, to repeat fast
            c.noise(0, 0.11f, Band, 1100, 1.2f, 0.0005f, 0.02f, 1.0f);
            c.sine(0, 0.11f, 180, 110, 0.02f, 0.001f, 0.025f, 0.6f);
            break;
        case EnemyShot:  // a rifle heard from across the street: no crack, duller, quieter
            c.noise(0, 0.4f, Low, 900, 0.7f, 0.002f, 0.07f, 0.8f);
            c.sine(0, 0.2f, 140, 80, 0.03f, 0.002f, 0.05f, 0.4f);
            c.filter(Pass::Low, 1200, 0.7f);
            break;
        default: break;
    }
}

void Step(Clip& c, ClipKind kind) {
    using enum Pass;
    switch (kind) {
        case StepSand: {  // a soft, grainy crunch
            Filter f(Low, 2200, 0.7f, c.rate);
            float grain = 1;
            for (std::size_t i = 0; i < c.samples.size(); ++i) {
                if (i % 90 == 0) grain = c.rng.uniform();
                const float t = c.time(i);
                c.samples[i] += grain * Attack(t, 0.012f) * Decay(t, 0.05f) * f(c.rng.white());
            }
            break;
        }
        case StepConcrete:  // a hard heel tap
            c.noise(0, 0.1f, Band, 2200, 1.5f, 0.0005f, 0.012f, 1.0f);
            c.sine(0, 0.08f, 140, 90, 0.01f, 0.0005f, 0.015f, 0.5f);
            break;
        case StepGrass:  // a swish of blades
            c.noise(0, 0.26f, High, 3500, 0.7f, 0.03f, 0.06f, 1.0f);
            break;
        case StepSnow: {  // packed snow giving: a dense crackle
            Filter f(Band, 1300, 2, c.rate);
            for (std::size_t i = 0; i < c.samples.size(); ++i) {
                const float t = c.time(i);
                const float crackle = c.rng.uniform() > 0.93f ? 1.0f : 0.15f;
                c.samples[i] += Attack(t, 0.04f) * Decay(t, 0.08f) * f(crackle * c.rng.white());
            }
            break;
        }
        case StepAsphalt:  // a dull, flat pad
            c.noise(0, 0.1f, Low, 650, 0.7f, 0.001f, 0.02f, 1.0f);
            c.sine(0, 0.1f, 90, 60, 0.01f, 0.001f, 0.02f, 0.6f);
            break;
        default: break;
    }
}

// The mechanism's clacks: the magazine out, in, and the slide.
void MakeReload(Clip& c) {
    const float at[3] = {0.0f, 0.17f, 0.42f}, hz[3] = {2400, 1700, 3100}, gain[3] = {0.6f, 0.8f, 1.0f};
    for (int k = 0; k < 3; ++k) {
        c.noise(at[k], 0.08f, Pass::Band, hz[k], 5, 0.0003f, 0.012f, gain[k]);
        c.sine(at[k], 0.06f, hz[k] * 1.3f, hz[k] * 1.3f, 1, 0.0003f, 0.015f, 0.15f * gain[k]);
    }
}

// A voice's short "uh": a falling buzz through the formants of an open vowel, with breath.
void MakeDeath(Clip& c) {
    Clip source(c.rate, 0, 0);
    source.samples.assign(c.samples.size(), 0.0f);
    source.hexTone(
        0, 1, kSaw, [](float t) { return 90 + 55 * Decay(t, 0.25f); }, 0.03f, 0.3f, 1.0f);
    Filter f1(Pass::Band, 680, 5, c.rate), f2(Pass::Band, 1150, 6, c.rate), f3(Pass::Band, 2500, 8, c.rate);
    Filter breath(Pass::Band, 1400, 1, c.rate);
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        const float s = source.samples[i], t = c.time(i);
        c.samples[i] += f1(s) + 0.6f * f2(s) + 0.25f * f3(s) + 0.15f * Decay(t, 0.2f) * breath(c.rng.white());
    }
}

void MakeExplosion(Clip& c) {
    Filter f(Pass::Low, 3000, 0.8f, c.rate);
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        const float t = c.time(i);
        if (i % 32 == 0) f.set(Pass::Low, 250 + 2800 * Decay(t, 0.12f), 0.8f, c.rate);  // the roar closes down
        c.samples[i] += Attack(t, 0.004f) * Decay(t, 0.4f) * f(c.rng.white());
    }
    c.sine(0, 1.4f, 55, 32, 0.2f, 0.005f, 0.35f, 0.8f);
    for (int k = 0; k < 12; ++k)  // debris landing
        c.noise(0.15f + 0.09f * static_cast<float>(k) + 0.05f * c.rng.uniform(), 0.03f, Pass::Band,
                1500 + 1500 * c.rng.uniform(), 3, 0.0005f, 0.006f, 0.2f);
}

void MakeSplash(Clip& c) {
    c.noise(0, 0.7f, Pass::High, 900, 0.7f, 0.006f, 0.14f, 1.0f);
    for (int k = 0; k < 6; ++k) {  // bubbles rising
        const float at = 0.08f + 0.08f * static_cast<float>(k) + 0.04f * c.rng.uniform();
        const float base = 350 + 300 * c.rng.uniform();
        c.sine(at, 0.06f, base, base * 2.2f, 0.02f, 0.002f, 0.02f, 0.25f);
    }
}

// Any other clip: a tone of a pitch of its own, so that different sounds stay apart.
void MakeTone(Clip& c, std::string_view name) {
    const float pitch = 300.0f + static_cast<float>(Hash(name) % 600);
    const float length = c.time(c.samples.size());
    double phase = 0;
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        const float t = c.time(i), progress = t / length;
        phase += kTwoPi * pitch / static_cast<float>(c.rate);
        c.samples[i] += Attack(t, 0.005f) * (1 - progress) * (1 - progress) *
                        (0.95f * static_cast<float>(std::sin(phase)) + 0.05f * c.rng.white());
    }
}

// A breeze: noise through a band whose centre and loudness drift with slow swells that fit the loop.
void Wind(Clip& c, float centre, float spread, float q, float level, float loopSeconds) {
    Filter f(Pass::Band, centre, q, c.rate);
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        const float t = c.time(i), u = kTwoPi * t / loopSeconds;
        const float swell = 0.5f + 0.3f * std::sin(u) + 0.2f * std::sin(3 * u + 1.3f);
        if (i % 64 == 0) f.set(Pass::Band, centre + spread * (swell - 0.5f), q, c.rate);
        c.samples[i] += level * (0.3f + swell) * f(c.rng.white());
    }
}

void Ambient(Clip& c, ClipKind kind, float loopSeconds) {
    switch (kind) {
        case AmbientDesert: Wind(c, 450, 400, 1.2f, 1.0f, loopSeconds); break;
        case AmbientSnow:  // thinner and whistling
            Wind(c, 1100, 500, 6, 1.2f, loopSeconds);
            Wind(c, 300, 150, 1, 0.4f, loopSeconds);
            break;
        case AmbientHarbour: {
            Filter f(Pass::Low, 500, 0.7f, c.rate);
            for (std::size_t i = 0; i < c.samples.size(); ++i) {  // waves breaking on the quay
                const float u = kTwoPi * c.time(i) / (loopSeconds / 2), swell = 0.5f + 0.5f * std::sin(u);
                c.samples[i] += 0.8f * swell * swell * f(c.rng.white());
            }
            for (float at : {1.6f, 2.0f, 5.1f}) {  // a gull's cry, twice falling
                c.hexTone(
                    at, 0.28f, kTriangle, [](float t) { return 1500 - 1800 * t + 40 * std::sin(90 * t); }, 0.03f, 0.12f,
                    0.35f);
            }
            break;
        }
        case AmbientForest: {
            c.noise(0, loopSeconds + 1, Pass::High, 2500, 0.7f, 0.5f, 1e6f, 0.08f);  // leaves
            const float birds[5] = {0.9f, 1.3f, 3.2f, 4.9f, 6.3f};
            for (float at : birds) {
                const float base = 3200 + 1200 * c.rng.uniform();
                for (int k = 0; k < 3; ++k) {
                    const float start = at + 0.11f * static_cast<float>(k);
                    c.hexTone(
                        start, 0.07f, kTriangle, [base](float t) { return base + 14000 * t; }, 0.005f, 0.03f, 0.25f);
                }
            }
            break;
        }
        case AmbientCity: {
            double phase = 0;
            Filter traffic(Pass::Low, 250, 0.7f, c.rate);
            for (std::size_t i = 0; i < c.samples.size(); ++i) {  // mains hum and far traffic
                phase += kTwoPi * 50 / static_cast<float>(c.rate);
                const float u = kTwoPi * c.time(i) / loopSeconds;
                const float hum = static_cast<float>(0.5 * std::sin(phase) + 0.3 * std::sin(2 * phase) +
                                                     0.15 * std::sin(3 * phase));
                c.samples[i] += 0.25f * hum + (1.0f + 0.4f * std::sin(u)) * traffic(c.rng.white());
            }
            break;
        }
        default: break;
    }
}

// The menus' music: a slow minor round of four chords (A minor, F, C, G, a bar of 3 s each) as soft pads that
// cross-fade over each bar line, a bass on the second and fourth beats and a sparse arpeggio whose notes the
// clip's seed picks from each chord, so the tune is the same every time. Nothing strikes on a bar's first
// beat, so the loop's join sounds like any other bar line. It is made one loop long plus the ring of its last
// notes, which `SynthesiseClip` wraps onto the start: played round, every note rings on into the next pass.
constexpr float kBar = 3;
constexpr int kBars = 4;

void MakeMenuMusic(Clip& c) {
    struct Chord {
        float bass, notes[3];
    };
    constexpr Chord kChords[kBars] = {{110.0f, {220.0f, 261.63f, 329.63f}},
                                      {87.31f, {174.61f, 220.0f, 261.63f}},
                                      {130.81f, {261.63f, 329.63f, 392.0f}},
                                      {98.0f, {196.0f, 246.94f, 293.66f}}};
    constexpr float kBeat = kBar / 4, kEighth = kBeat / 2, kFade = 0.6f;
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kChords[bar];
        const float at = kBar * static_cast<float>(bar);
        for (float hz : chord.notes) {  // two voices a little apart in pitch: a warm, slowly beating pad
            c.hexTone(at, kBar + kFade, kTriangle, Constant(hz), kFade, 6, 0.2f, kFade);
            c.hexTone(at, kBar + kFade, kTriangle, Constant(hz * 1.004f), kFade, 6, 0.12f, kFade);
        }
        for (int beat : {1, 3})
            c.sine(at + kBeat * static_cast<float>(beat), 1.4f, chord.bass, chord.bass, 1, 0.03f, 0.5f, 0.6f, 0.3f);
        for (int k = 1; k < 8; ++k) {
            const float pick = c.rng.uniform();
            if (pick < 0.3f) continue;  // a rest
            const float hz = 2 * chord.notes[static_cast<int>(pick * 10) % 3];
            c.hexTone(at + kEighth * static_cast<float>(k), 0.6f, kTriangle, Constant(hz), 0.008f, 0.2f, 0.16f, 0.1f);
        }
    }
    c.filter(Pass::Low, 2600, 0.7f);
}

// The level won: a quick rise to a held major chord.
void MakeSuccessSting(Clip& c) {
    const float rise[3] = {392.0f, 523.25f, 659.25f};
    for (int k = 0; k < 3; ++k)
        c.hexTone(0.09f * static_cast<float>(k), 0.16f, kSquare, Constant(rise[k]), 0.003f, 0.08f, 0.35f, 0.03f);
    for (float hz : {523.25f, 659.25f, 783.99f, 1046.5f}) {
        c.hexTone(0.3f, 1.1f, kTriangle, Constant(hz), 0.01f, 0.5f, 0.4f, 0.15f);
        c.hexTone(0.3f, 1.1f, kSquare, Constant(hz), 0.01f, 0.25f, 0.08f, 0.15f);
    }
}

// The level lost: three falling notes and a low minor chord that dies away, duller than the win.
void MakeFailureSting(Clip& c) {
    const float fall[3] = {392.0f, 311.13f, 261.63f};
    for (int k = 0; k < 3; ++k)
        c.hexTone(0.2f * static_cast<float>(k), 0.3f, kSaw, Constant(fall[k]), 0.01f, 0.15f, 0.4f, 0.05f);
    for (float hz : {130.81f, 155.56f, 196.0f}) c.hexTone(0.6f, 0.9f, kSaw, Constant(hz), 0.02f, 0.45f, 0.4f, 0.15f);
    c.filter(Pass::Low, 1400, 0.7f);
}

// Gunfire is heard pressed to its loudest: the crack rounded off so the body carries the level.
void Drive(std::vector<float>& s, float amount) {
    float loudest = 0;
    for (float v : s) loudest = std::max(loudest, std::fabs(v));
    if (loudest <= 0) return;
    const float norm = std::tanh(amount);
    for (float& v : s) v = std::tanh(amount * v / loudest) / norm;
}

struct Shape {
    float seconds;
};

Shape ShapeOf(ClipKind kind) {
    switch (kind) {
        case PistolShot: return {0.25f};
        case RifleShot: return {0.45f};
        case ShotgunShot: return {0.8f};
        case SniperShot: return {1.4f};
        case MachineGunShot: return {0.12f};
        case EnemyShot: return {0.4f};
        case Reload: return {0.55f};
        case EmptyClick: return {0.04f};
        case ButtonClick: return {0.07f};
        case StepSand: return {0.2f};
        case StepConcrete: return {0.1f};
        case StepGrass: return {0.26f};
        case StepSnow: return {0.3f};
        case StepAsphalt: return {0.1f};
        case Hit: return {0.2f};
        case HeadShot: return {0.5f};
        case Death: return {0.6f};
        case Explosion: return {1.6f};
        case Splash: return {0.7f};
        case Heal: return {0.6f};
        case Coin: return {0.35f};
        case AmbientDesert:
        case AmbientHarbour:
        case AmbientForest:
        case AmbientSnow:
        case AmbientCity: return {8.0f};
        case MenuMusic: return {kBar * kBars};
        case SuccessSting: return {1.4f};
        case FailureSting: return {1.5f};
        case Tone: return {0.18f};
    }
    return {0.18f};
}

}  // namespace

std::span<const ClipName> ClipNames() { return kNames; }

ClipKind KindOf(std::string_view name) {
    for (const ClipName& n : kNames)
        if (n.name == name) return n.kind;
    return Tone;
}

bool IsAmbient(ClipKind kind) {
    return kind == AmbientDesert || kind == AmbientHarbour || kind == AmbientForest || kind == AmbientSnow ||
           kind == AmbientCity;
}

bool Loops(ClipKind kind) { return IsAmbient(kind) || kind == MenuMusic; }

std::vector<float> SynthesiseClip(const std::string& name, int sampleRate) {
    const ClipKind kind = KindOf(name);
    const Shape shape = ShapeOf(kind);
    if (IsAmbient(kind)) {
        // Made a little longer than the loop; the overhang is faded into the start, so that the last sample
        // runs on into the first without a click.
        constexpr float kOverlap = 0.5f;
        Clip c(sampleRate, shape.seconds + kOverlap, Hash(name));
        Ambient(c, kind, shape.seconds);
        const std::size_t loop = c.at(shape.seconds), overlap = c.samples.size() - loop;
        std::vector<float> out(c.samples.begin(), c.samples.begin() + static_cast<std::ptrdiff_t>(loop));
        for (std::size_t i = 0; i < overlap && i < loop; ++i) {
            const float w = static_cast<float>(i) / static_cast<float>(overlap);
            out[i] = std::sqrt(w) * out[i] + std::sqrt(1 - w) * c.samples[loop + i];
        }
        SetLoudness(out, kind, sampleRate);
        return out;
    }
    if (kind == MenuMusic) {
        // Notes run past the loop's end; their ring is added onto its start, where it would sound the next
        // time round.
        Clip c(sampleRate, shape.seconds + 2, Hash(name));
        MakeMenuMusic(c);
        const std::size_t loop = c.at(shape.seconds);
        std::vector<float> out(c.samples.begin(), c.samples.begin() + static_cast<std::ptrdiff_t>(loop));
        for (std::size_t i = loop; i < c.samples.size(); ++i) out[(i - loop) % loop] += c.samples[i];
        SetLoudness(out, kind, sampleRate);
        return out;
    }
    Clip c(sampleRate, shape.seconds, Hash(name));
    switch (kind) {
        case PistolShot:
        case RifleShot:
        case ShotgunShot:
        case SniperShot:
        case MachineGunShot:
            Shot(c, kind);
            Drive(c.samples, 2);
            break;
        case EnemyShot: Shot(c, kind); break;
        case StepSand:
        case StepConcrete:
        case StepGrass:
        case StepSnow:
        case StepAsphalt: Step(c, kind); break;
        case Reload: MakeReload(c); break;
        case EmptyClick:  // the hammer falling on nothing: one tiny, bright tick
            c.noise(0, 0.04f, Pass::Band, 5000, 4, 0.0002f, 0.003f, 1.0f);
            c.sine(0, 0.03f, 2600, 2600, 1, 0.0002f, 0.005f, 0.3f);
            break;
        case ButtonClick:  // a soft, tuned blip
            c.hexTone(0, 0.07f, kSquare, Constant(880), 0.002f, 0.015f, 0.6f);
            c.hexTone(0, 0.07f, kTriangle, Constant(1320), 0.002f, 0.01f, 0.3f);
            break;
        case Hit:  // a thud into a body
            c.sine(0, 0.2f, 130, 55, 0.04f, 0.002f, 0.05f, 1.0f);
            c.noise(0, 0.15f, Pass::Low, 400, 0.7f, 0.002f, 0.03f, 0.6f);
            break;
        case HeadShot:  // a crack and a helmet's ring
            c.noise(0, 0.05f, Pass::High, 2500, 0.7f, 0.0003f, 0.006f, 0.6f);
            for (float hz : {1480.0f, 2390.0f, 3710.0f}) c.sine(0, 0.5f, hz, hz, 1, 0.001f, 0.12f, 0.35f);
            break;
        case Death: MakeDeath(c); break;
        case Explosion: MakeExplosion(c); break;
        case Splash: MakeSplash(c); break;
        case Heal: {  // three rising notes
            const float notes[3] = {523.25f, 659.25f, 783.99f};
            for (int k = 0; k < 3; ++k)
                c.hexTone(0.12f * static_cast<float>(k), 0.3f, kTriangle, Constant(notes[k]), 0.005f, 0.12f, 0.6f);
            break;
        }
        case SuccessSting: MakeSuccessSting(c); break;
        case FailureSting: MakeFailureSting(c); break;
        case Coin:  // the two-note ring of a coin
            c.hexTone(0, 0.08f, kSquare, Constant(987.77f), 0.001f, 0.2f, 0.4f);
            c.hexTone(0.08f, 0.27f, kSquare, Constant(1318.5f), 0.001f, 0.09f, 0.4f);
            break;
        default: MakeTone(c, name); break;
    }
    // The last few milliseconds fade, so that a clip cut by its length does not end on a step.
    const std::size_t fade = std::min(c.samples.size(), static_cast<std::size_t>(sampleRate / 200));
    for (std::size_t i = 0; i < fade; ++i) c.samples[c.samples.size() - 1 - i] *= static_cast<float>(i) / fade;
    SetLoudness(c.samples, kind, sampleRate);
    return c.samples;
}

}  // namespace drev::sound
