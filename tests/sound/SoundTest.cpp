#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/loop/Engine.h"
#include "sound/ClipSynth.h"
#include "sound/Limiter.h"
#include "sound/Loudness.h"
#include "sound/Mixer.h"
#include "sound/SoundPlayer.h"

namespace drev::sound {
namespace {

constexpr int kRate = kSampleRate;

// ---- what a clip sounds like, measured ------------------------------------------------------------------

void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
                auto u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// A clip's signature: where its energy sits in the spectrum, how long it is heard, how many separate
// strikes it has and how fast it rises.
struct Signature {
    double centroid = 0;  // Hz
    double seconds = 0;   // until it has fallen 40 dB below its peak for good
    int onsets = 0;
    double attack = 0;    // seconds to its loudest 5 ms
    double flatness = 0;  // of the spectrum: near 1 for noise, near 0 for a tone
};

Signature Measure(const std::vector<float>& s) {
    Signature sig;
    std::size_t n = 1;
    while (n < s.size()) n <<= 1;
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < s.size(); ++i) a[i] = s[i];
    Fft(a);
    double weighted = 0, total = 0;
    for (std::size_t k = 1; k < n / 2; ++k) {
        const double m = std::norm(a[k]);  // by power, as the ear weighs a sound's brightness
        weighted += m * static_cast<double>(k) * kRate / static_cast<double>(n);
        total += m;
    }
    sig.centroid = total > 0 ? weighted / total : 0;
    double logs = 0, sum = 0;
    std::size_t bins = 0;
    for (std::size_t k = n * 50 / kRate; k < n * 16000 / kRate; ++k, ++bins) {
        const double p = std::norm(a[k]) + 1e-20;
        logs += std::log(p);
        sum += p;
    }
    sig.flatness = std::exp(logs / static_cast<double>(bins)) / (sum / static_cast<double>(bins));
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    std::size_t last = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > peak * 0.01f) last = i;
    sig.seconds = static_cast<double>(last) / kRate;
    const std::size_t window = kRate / 200;
    std::vector<double> rms;
    for (std::size_t i = 0; i + window <= s.size(); i += window) {
        double e = 0;
        for (std::size_t k = i; k < i + window; ++k) e += s[k] * s[k];
        rms.push_back(std::sqrt(e / static_cast<double>(window)));
    }
    const double loudest = rms.empty() ? 0 : *std::max_element(rms.begin(), rms.end());
    bool quiet = true;
    for (std::size_t w = 0; w < rms.size(); ++w) {
        if (quiet && rms[w] > 0.4 * loudest) ++sig.onsets, quiet = false;
        else if (!quiet && rms[w] < 0.12 * loudest) quiet = true;
        if (rms[w] == loudest) sig.attack = static_cast<double>(w * window) / kRate;
    }
    return sig;
}

// One clip name of each kind the game makes.
std::map<ClipKind, std::string> OneNamePerKind() {
    std::map<ClipKind, std::string> kinds;
    for (const ClipName& n : ClipNames()) kinds.emplace(n.kind, std::string(n.name));
    kinds.emplace(ClipKind::Tone, "entry1");
    return kinds;
}

// Two kinds a player could tell apart: a clear step in brightness, in length, in the number of strikes, in
// how they rise or in how much of a tone against a hiss they are.
bool TellApart(const Signature& a, const Signature& b, std::string& why) {
    const auto ratio = [](double x, double y) { return std::max(x, y) / std::max(1e-9, std::min(x, y)); };
    why = "centroid " + std::to_string(a.centroid) + " / " + std::to_string(b.centroid) + " Hz, " +
          std::to_string(a.seconds) + " / " + std::to_string(b.seconds) + " s, " + std::to_string(a.onsets) + " / " +
          std::to_string(b.onsets) + " strikes, attack " + std::to_string(a.attack) + " / " + std::to_string(b.attack) +
          " s, flatness " + std::to_string(a.flatness) + " / " + std::to_string(b.flatness);
    return ratio(a.centroid, b.centroid) >= 1.25 || ratio(a.seconds, b.seconds) >= 1.3 || a.onsets != b.onsets ||
           std::fabs(a.attack - b.attack) >= 0.02 || ratio(a.flatness, b.flatness) >= 3;
}

TEST(ClipSynth, EveryKindOfSoundHasACharacterOfItsOwn) {
    std::map<ClipKind, Signature> signatures;
    std::map<ClipKind, std::string> names = OneNamePerKind();
    for (const auto& [kind, name] : names) {
        const std::vector<float> samples = SynthesiseClip(name, kRate);
        ASSERT_FALSE(samples.empty()) << name;
        float peak = 0;
        for (float v : samples) {
            ASSERT_TRUE(std::isfinite(v)) << name;
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.05f) << name << " is all but silent";
        EXPECT_LE(peak, 1.0f) << name << " clips";
        signatures[kind] = Measure(samples);
    }
    for (auto a = signatures.begin(); a != signatures.end(); ++a)
        for (auto b = std::next(a); b != signatures.end(); ++b) {
            std::string why;
            EXPECT_TRUE(TellApart(a->second, b->second, why))
                << names[a->first] << " and " << names[b->first] << " sound alike: " << why;
        }
}

TEST(ClipSynth, SoundsThatShouldDifferInOneWayDoSo) {
    struct Case {
        const char* brighter;
        const char* duller;
    };
    // Sharper cracks are brighter; a shot across the street is duller than the player's own.
    const Case brighter[] = {
        {"shot-sniper", "shot-shotgun"},
        {"shot-pistol", "shot-shotgun"},
        {"shot-rifle", "enemyshot"},
        {"empty", "click"},
        {"step-grass", "step-asphalt"},
        {"step-concrete", "step-asphalt"},
        {"headshot", "hit"},
    };
    for (const Case& c : brighter)
        EXPECT_GT(Measure(SynthesiseClip(c.brighter, kRate)).centroid,
                  Measure(SynthesiseClip(c.duller, kRate)).centroid)
            << c.brighter << " against " << c.duller;
    // The sniper's echo rolls on after every other shot has died; the machine gun's is the shortest, to repeat.
    std::map<std::string, double> length;
    for (const char* shot : {"shot-pistol", "shot-rifle", "shot-shotgun", "shot-sniper", "shot-mg", "enemyshot"})
        length[shot] = Measure(SynthesiseClip(shot, kRate)).seconds;
    for (const auto& [name, seconds] : length) {
        if (name != "shot-sniper") {
            EXPECT_GT(length["shot-sniper"], seconds) << name;
        }
        if (name != "shot-mg") {
            EXPECT_LT(length["shot-mg"], seconds) << name;
        }
    }
    EXPECT_EQ(Measure(SynthesiseClip("reload", kRate)).onsets, 3) << "out, in, the slide";
    EXPECT_EQ(Measure(SynthesiseClip("heal", kRate)).onsets, 1) << "one rising chime";
}

TEST(ClipSynth, AClipIsTheSameEveryTimeItIsMade) {
    for (const auto& [kind, name] : OneNamePerKind()) {
        const std::vector<float> a = SynthesiseClip(name, kRate), b = SynthesiseClip(name, kRate);
        ASSERT_EQ(a.size(), b.size()) << name;
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0) << name;
    }
    EXPECT_NE(SynthesiseClip("entry1", kRate), SynthesiseClip("entry2", kRate)) << "unknown names differ too";
}

// Played round and round, an ambient loop's or the music's last sample runs on into its first as any two
// neighbours do.
TEST(ClipSynth, LoopsJoinWithoutAClick) {
    for (const auto& [kind, name] : OneNamePerKind()) {
        if (!Loops(kind)) continue;
        const std::vector<float> s = SynthesiseClip(name, kRate);
        ASSERT_GT(s.size(), static_cast<std::size_t>(kRate)) << name;
        double meanStep = 0, largest = 0;
        for (std::size_t i = 1; i < s.size(); ++i) {
            const double step = std::fabs(s[i] - s[i - 1]);
            meanStep += step;
            largest = std::max(largest, step);
        }
        meanStep /= static_cast<double>(s.size() - 1);
        const double join = std::fabs(s.front() - s.back());
        EXPECT_LT(join, 4 * meanStep) << name << ": mean step " << meanStep << ", largest " << largest;
        // The loudness on each side of the join matches too: no swell cut off.
        const std::size_t w = kRate / 10;
        double head = 0, tail = 0;
        for (std::size_t i = 0; i < w; ++i) head += s[i] * s[i], tail += s[s.size() - 1 - i] * s[s.size() - 1 - i];
        EXPECT_LT(std::fabs(std::sqrt(head) - std::sqrt(tail)) / std::max(std::sqrt(head), std::sqrt(tail)), 0.5)
            << name;
    }
}

// ---- placing and mixing --------------------------------------------------------------------------------

// An engine with an empty scene, for sources to play in.
struct World {
    SceneCatalog catalog;
    std::unique_ptr<Engine> engine;
    World() {
        EngineOptions o;
        o.scenes = &catalog;
        engine = std::make_unique<Engine>(std::move(o));
        engine->Boot();
    }
    AudioState& audio() { return engine->audio(); }
};

// A listener at the origin looking along +z with +x on their right, as the main camera at rest.
TEST(Spatialise, ASoundIsHeardFromWhereItIs) {
    const Vec3 ears{0, 0, 0}, right{1, 0, 0}, forward{0, 0, 1};
    const Placement near = Spatialise({5, 0, 0}, ears, right, forward, 1);
    const Placement far = Spatialise({40, 0, 0}, ears, right, forward, 1);
    const Placement left = Spatialise({-5, 0, 0}, ears, right, forward, 1);
    const Placement ahead = Spatialise({0, 0, 5}, ears, right, forward, 1);
    const Placement behind = Spatialise({0, 0, -5}, ears, right, forward, 1);
    EXPECT_GT(near.pan, 0.9f);
    EXPECT_LT(left.pan, -0.9f);
    EXPECT_NEAR(ahead.pan, 0, 1e-5);
    EXPECT_LT(far.gain, near.gain);
    EXPECT_LT(behind.gain, ahead.gain);
    EXPECT_EQ(Spatialise({500, 0, 0}, ears, right, forward, 1).gain, 0) << "beyond hearing";
    EXPECT_EQ(Spatialise({0, 0, 1}, ears, right, forward, 1), (Placement{1, 0})) << "within the near distance";
    EXPECT_EQ(Spatialise({40, 0, 0}, ears, right, forward, 0), (Placement{1, 0})) << "a 2D sound stays centred";
    EXPECT_EQ(Spatialise({NAN, 0, 0}, ears, right, forward, 1), (Placement{1, 0})) << "a broken place";
}

// A source's place is read off the main camera when it plays; one in the interface or on the camera stays
// centred.
TEST(Spatialise, ASourceInTheWorldIsPlacedByTheMainCamera) {
    World world;
    auto camera = GameObject::Create("MainCamera");
    camera->SetTag("MainCamera");
    camera->transform.SetLocalRotation(Quat::Euler(0, 90, 0));  // looking along +x: +z is on the left
    auto speaker = [](const char* name, Vec3 at, float blend) {
        auto o = GameObject::Create(name);
        o->transform.SetLocalPosition(at);
        auto s = o->AddComponent<AudioSource>();
        s->spatialBlend = blend;
        s->clip = "hit";
        return s;
    };
    auto leftNear = speaker("leftNear", {0, 0, 4}, 1), leftFar = speaker("leftFar", {0, 0, 30}, 1);
    auto flat = speaker("flat", {0, 0, 30}, 0);
    camera->AddComponent<AudioSource>()->spatialBlend = 1;
    leftNear->Play();
    leftFar->PlayOneShot("hit");
    flat->Play();
    camera->GetComponent<AudioSource>()->PlayOneShot("pistol");
    const auto& played = world.audio().played();
    ASSERT_EQ(played.size(), 4u);
    EXPECT_LT(played[0].placement.pan, -0.9f);
    EXPECT_LT(played[1].placement.gain, played[0].placement.gain);
    EXPECT_EQ(played[2].placement, (Placement{1, 0}));
    EXPECT_EQ(played[3].placement, (Placement{1, 0})) << "the player's own gun";
    leftNear->volume = 0.5f;
    leftNear->Play();
    EXPECT_FLOAT_EQ(world.audio().played().back().placement.gain, 0.5f * played[0].placement.gain);
}

// A loop lasts while its source plays: stopping, disabling or destroying the source ends it, and a copy of a
// looping source has no loop until it plays itself.
TEST(AudioSourceLoops, ALoopEndsWithItsSource) {
    World world;
    auto o = GameObject::Create("Env");
    auto s = o->AddComponent<AudioSource>();
    s->clip = "ambient-forest";
    s->loop = true;
    s->Play();
    ASSERT_EQ(world.audio().loops().size(), 1u);
    EXPECT_EQ(world.audio().started().back(), "ambient-forest") << "a loop is on the record of what played";
    EXPECT_NE(world.audio().played().back().loop, 0u);
    s->Play();
    EXPECT_EQ(world.audio().loops().size(), 1u) << "playing again restarts, not doubles";
    s->Stop();
    EXPECT_TRUE(world.audio().loops().empty());
    s->Play();
    o->SetActive(false);
    EXPECT_TRUE(world.audio().loops().empty()) << "hidden";
    s->playOnAwake = true;
    o->SetActive(true);
    EXPECT_EQ(world.audio().loops().size(), 1u) << "shown again";
    auto copy = Instantiate(*o, {}, Quat::identity());
    copy->SetActive(false);
    EXPECT_EQ(world.audio().loops().size(), 1u) << "hiding the copy leaves the original's loop";
    Destroy(o);
    world.engine->Frame(1.0 / 60);
    EXPECT_TRUE(world.audio().loops().empty()) << "destroyed";
}

// A source sounds one clip at a time: playing it again starts its clip over on its own voice (every start still
// on the record), while its one-shots, another source and a copy of it each sound beside it.
TEST(AudioSourceVoices, PlayingAgainStartsTheSourcesOwnVoiceOver) {
    World world;
    auto o = GameObject::Create("Manager");
    auto coins = o->AddComponent<AudioSource>();
    coins->clip = "coin";
    auto other = o->AddComponent<AudioSource>();
    other->clip = "click";
    coins->Play();
    coins->Play();
    coins->PlayOneShot("hit");
    other->Play();
    auto copy = Instantiate(*o, {}, Quat::identity())->GetComponent<AudioSource>();
    copy->Play();
    const auto& played = world.audio().played();
    ASSERT_EQ(world.audio().started(), (std::vector<std::string>{"coin", "coin", "hit", "click", "coin"}));
    EXPECT_NE(played[0].voice, 0u);
    EXPECT_EQ(played[1].voice, played[0].voice) << "the same source again";
    EXPECT_EQ(played[2].voice, 0u) << "a one-shot sounds beside it";
    EXPECT_NE(played[3].voice, played[0].voice) << "another source";
    EXPECT_NE(played[4].voice, 0u);
    EXPECT_NE(played[4].voice, played[0].voice) << "a copy has a voice of its own";
    auto ambient = o->AddComponent<AudioSource>();
    ambient->clip = "ambient-forest";
    ambient->loop = true;
    ambient->Play();
    ASSERT_EQ(world.audio().loops().size(), 1u);
    EXPECT_NE(world.audio().loops()[0].voice, 0u);
    EXPECT_EQ(world.audio().loops()[0].voice, world.audio().played().back().voice);
}

struct MixerTest : ::testing::Test {
    std::vector<float> ones = std::vector<float>(1000, 0.5f);
    Mixer mixer;
    std::vector<float> out;
    bool primed = false;
    // The limiter lets the mix out Mixer::kLatency frames late: a fresh mixer's first pull skips them, so that
    // out[i] of the first pull is the i-th frame of the sounds started before it.
    void Mix(int frames, int channels) {
        if (!std::exchange(primed, true)) {
            std::vector<float> ahead(static_cast<std::size_t>(Mixer::kLatency * channels));
            mixer.Mix(ahead.data(), Mixer::kLatency, channels);
        }
        out.assign(static_cast<std::size_t>(frames * channels), 99.0f);
        mixer.Mix(out.data(), frames, channels);
    }
    void Reset() {
        mixer = {};
        primed = false;
    }
};

TEST_F(MixerTest, ASoundToTheRightIsLouderOnTheRight) {
    struct Case {
        Placement at;
        float left, right;
    };
    const Case cases[] = {
        {{1, 0}, 0.5f, 0.5f},        // centred: full in both ears
        {{1, 1}, 0, 0.5f},           // hard right
        {{1, -0.5f}, 0.5f, 0.25f},   // half left
        {{0.4f, 0.5f}, 0.1f, 0.2f},  // further off, to the right
    };
    for (const Case& c : cases) {
        Reset();
        mixer.Start(ones, c.at);
        Mix(4, 2);
        EXPECT_FLOAT_EQ(out[0], c.left) << c.at.pan;
        EXPECT_FLOAT_EQ(out[1], c.right) << c.at.pan;
    }
    Reset();
    mixer.Start(ones, {1, 1});
    Mix(4, 1);
    EXPECT_FLOAT_EQ(out[0], 0.25f) << "a mono device hears both ears' share";
}

TEST_F(MixerTest, ThePauseSilencesEverySoundAndHoldsItWhereItWas) {
    const std::vector<float> ramp = [] {
        std::vector<float> r(100);
        for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<float>(i) / 200;
        return r;
    }();
    mixer.Start(ramp, {});
    mixer.Start(ones, {}, 7);  // an ambient loop
    Mix(10, 2);
    EXPECT_FLOAT_EQ(out[18], 9.0f / 200 + 0.5f);
    mixer.paused = true;
    Mix(50, 2);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0; }));
    mixer.paused = false;
    Mix(1, 2);
    EXPECT_FLOAT_EQ(out[0], 10.0f / 200 + 0.5f) << "both carry on where they stopped";
}

TEST_F(MixerTest, OneShotsEndLoopsGoRoundUntilStopped) {
    mixer.Start(ones, {});
    mixer.Start(ones, {}, 3);
    mixer.effectsGain = 0.5f;
    mixer.ambientGain = 0.2f;
    Mix(2500, 1);
    EXPECT_FLOAT_EQ(out[999], 0.5f * 0.5f + 0.5f * 0.2f);
    EXPECT_FLOAT_EQ(out[1000], 0.5f * 0.2f) << "the one-shot has ended";
    EXPECT_FLOAT_EQ(out[2400], 0.5f * 0.2f) << "the loop goes round";
    EXPECT_EQ(mixer.voices(), 1u);
    EXPECT_TRUE(mixer.Looping(3));
    mixer.StopLoop(3);
    Mix(Mixer::kLatency + 10, 1);
    EXPECT_EQ(out.back(), 0) << "silent once the look-ahead has let out what it held";
    EXPECT_EQ(mixer.voices(), 0u);
}

TEST_F(MixerTest, AFullMixerLetsTheSoundNearestItsEndGo) {
    std::vector<float> longer(100000, 0.001f);
    for (std::size_t k = 0; k < Mixer::kVoices; ++k) mixer.Start(k == 5 ? ones : longer, {});
    Mix(900, 1);  // the short one is nearly done
    mixer.Start(longer, {});
    EXPECT_EQ(mixer.voices(), Mixer::kVoices);
    Mix(200, 1);
    EXPECT_NEAR(out[150], 0.001f * static_cast<float>(Mixer::kVoices), 1e-5) << "the short one gave way";
    Mixer loops;
    for (std::size_t k = 0; k < Mixer::kVoices; ++k) loops.Start(ones, {}, k + 1);
    loops.Start(ones, {});
    EXPECT_EQ(loops.voices(), Mixer::kVoices) << "loops are not cut for a one-shot";
    EXPECT_TRUE(loops.Looping(1));
}

// The same source's voice starts over in its own place; a one-shot, or another source, sounds beside it; a loop
// handed over goes on where it was.
TEST_F(MixerTest, ASourcesVoiceStartsOverWhereAOneShotSoundsBeside) {
    std::vector<float> ramp(1000);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 4000;
    mixer.Start(ramp, {}, 0, 7);
    Mix(100, 1);
    EXPECT_FLOAT_EQ(out[99], ramp[99]);
    mixer.Start(ramp, {}, 0, 7);
    EXPECT_EQ(mixer.voices(), 1u) << "started over";
    mixer.Start(ramp, {}, 0, 0);
    mixer.Start(ramp, {}, 0, 8);
    EXPECT_EQ(mixer.voices(), 3u);
    Mix(Mixer::kLatency + 10, 1);
    EXPECT_FLOAT_EQ(out[Mixer::kLatency + 5], 3 * ramp[5]) << "all three from their start";
    mixer.ForgetVoices();
    mixer.Start(ramp, {}, 0, 7);
    EXPECT_EQ(mixer.voices(), 4u) << "a voice forgotten is nobody's";

    Reset();
    mixer.Start(ramp, {}, 3, 1);
    Mix(50, 1);
    EXPECT_TRUE(mixer.HandOver(3, 4, {}, 2));
    EXPECT_FALSE(mixer.HandOver(3, 5, {}, 2)) << "loop 3 is no more";
    EXPECT_TRUE(mixer.Looping(4));
    EXPECT_FALSE(mixer.Looping(3));
    Mix(10, 1);
    EXPECT_FLOAT_EQ(out[0], ramp[50]) << "goes on where it was";
    mixer.Start(ramp, {}, 0, 2);
    EXPECT_FALSE(mixer.Looping(4)) << "the new source's voice plays one clip at a time";
}

// However many voices sound at once, nothing the mixer writes reaches full scale.
TEST_F(MixerTest, TheBusNeverReachesFullScale) {
    std::vector<float> tone(20000);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.9f * static_cast<float>(std::sin(2 * std::numbers::pi * 220 * static_cast<double>(i) / kRate));
    for (int channels : {1, 2}) {
        Reset();
        for (std::size_t k = 0; k < Mixer::kVoices; ++k) mixer.Start(tone, {1, static_cast<float>(k % 3) - 1});
        Mix(20000, channels);
        float loudest = 0;
        for (float v : out) loudest = std::max(loudest, std::fabs(v));
        EXPECT_LT(loudest, 1.0f) << channels;
        EXPECT_GT(loudest, 0.9f) << channels << ": held below full scale, not silenced";
        EXPECT_LT(mixer.TakeLowestGain(), 0.05f) << "48 voices near full scale are brought down by over 26 dB";
    }
}

// ---- the master bus's limiter --------------------------------------------------------------------------

// A stereo tone far too loud for a while between two quiet stretches, fed a frame at a time: the quiet part
// passes untouched, the loud part comes out just under full scale with its gain lowered along a ramp, never
// in a step (a step is what clipping sounds like), and the gain comes back once the loud part is over.
TEST(Limiter, LowersTheGainAlongARampAndGivesItBack) {
    Limiter limiter(kRate);
    const auto amplitude = [](std::size_t i) { return i >= 8000 && i < 16000 ? 3.0f : 0.5f; };
    const auto tone = [&](std::size_t i) {
        return amplitude(i) * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * static_cast<double>(i) / kRate));
    };
    const std::size_t total = 16000 + kRate;
    float loudest = 0, steepest = 0, last = 1, quietEnd = 1;
    bool untouched = true;
    for (std::size_t i = 0; i < total; ++i) {
        float frame[2] = {tone(i), -0.5f * tone(i)};
        limiter.Process(frame, 1, 2);
        loudest = std::max({loudest, std::fabs(frame[0]), std::fabs(frame[1])});
        steepest = std::max(steepest, std::fabs(limiter.gain() - last));
        last = limiter.gain();
        const std::size_t heard = i - Limiter::kLatency;  // the frame coming out now
        if (i >= static_cast<std::size_t>(Limiter::kLatency) && heard < 8000 - Limiter::kWindow)
            untouched = untouched && frame[0] == tone(heard) && frame[1] == -0.5f * tone(heard);
        if (i == total - 1) quietEnd = frame[0] / tone(heard);
    }
    EXPECT_TRUE(untouched) << "a quiet sound passes as it is, only later";
    EXPECT_LT(loudest, 1.0f);
    EXPECT_GT(loudest, 0.95f) << "brought down to just under full scale, no further";
    EXPECT_LT(steepest, 1.0f / Limiter::kWindow) << "the gain falls along a ramp of the look-ahead's length";
    EXPECT_NEAR(quietEnd, 1.0f, 1e-3) << "a second after the loud part the gain is back";
    EXPECT_NEAR(limiter.TakeLowestGain(), Limiter::kCeiling / 3, 0.01) << "just enough for the loudest peak";
    EXPECT_EQ(limiter.TakeLowestGain(), limiter.gain()) << "taken: since then only the gain now";
}

// A sum that is not a number is heard as silence, and the gain stays sound.
TEST(Limiter, ABrokenSampleIsSilence) {
    Limiter limiter(kRate);
    std::vector<float> block(2 * 200, 0.25f);
    block[20] = NAN;
    block[41] = INFINITY;
    limiter.Process(block.data(), 200, 2);
    for (float v : block) EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(limiter.gain(), 1.0f);
}

// ---- loudness ------------------------------------------------------------------------------------------

// Every kind has one row of the loudness table; each clip is made at its row's level (its peak never held it
// back) within its group's band; and the shots' band lies above the impacts', which lies above the rest.
TEST(Loudness, EveryKindIsMadeAtItsLevelWithinItsBand) {
    std::map<ClipKind, int> rows;
    for (const Loudness& l : LoudnessTable()) ++rows[l.kind];
    for (const auto& [kind, name] : OneNamePerKind()) {
        EXPECT_EQ(rows[kind], 1) << name;
        const Loudness& l = LoudnessOf(kind);
        const std::vector<float> clip = SynthesiseClip(name, kRate);
        const LevelBand band = BandOf(l.group);
        EXPECT_NEAR(ShortTermLevel(clip, kRate), l.level, 0.25) << name;
        EXPECT_GE(l.level, band.low) << name;
        EXPECT_LE(l.level, band.high) << name;
        float peak = 0;
        for (float v : clip) peak = std::max(peak, std::fabs(v));
        EXPECT_LE(peak, kClipPeak + 1e-6f) << name;
    }
    EXPECT_GT(BandOf(SoundGroup::Shots).low, BandOf(SoundGroup::Impacts).high);
    for (SoundGroup quieter : {SoundGroup::Handling, SoundGroup::Interface, SoundGroup::Ambience})
        EXPECT_GT(BandOf(SoundGroup::Impacts).low, BandOf(quieter).high) << NameOf(quieter);
}

TEST(Loudness, AShortTermLevelIsTheLoudestFiftyMilliseconds) {
    struct Case {
        std::vector<float> samples;
        float level;
    };
    const std::size_t window = kRate / 20;
    std::vector<float> burst(kRate, 0.0f);
    const std::ptrdiff_t from = 10 * static_cast<std::ptrdiff_t>(window / 10);  // where a window of the slide begins
    std::fill(burst.begin() + from, burst.begin() + from + static_cast<std::ptrdiff_t>(window), 0.5f);
    const Case cases[] = {
        {std::vector<float>(kRate, 0.1f), -20},             // steady
        {burst, static_cast<float>(20 * std::log10(0.5))},  // one window's burst in silence
        {std::vector<float>(window / 2, 1.0f), -3.0103f},   // half a window long: counted over the whole window
        {std::vector<float>(100, 0.0f), -200},              // silence
        {{}, -200},
    };
    for (const Case& c : cases) EXPECT_NEAR(ShortTermLevel(c.samples, kRate), c.level, 0.05) << c.samples.size();
}

// ---- the player on a device ----------------------------------------------------------------------------

// A device that takes its lock and gives it back, as SDL's does around its callback.
struct FakeDevice final : DeviceLock {
    int held = 0, locks = 0;
    void Lock() override { ++held, ++locks; }
    void Unlock() override { --held; }
};

// The device's callback, `frames` frames in blocks of 512 as SDL asks for them.
std::vector<float> Pull(SoundPlayer& player, FakeDevice& device, std::size_t frames) {
    std::vector<float> out(frames * static_cast<std::size_t>(player.channels()));
    for (std::size_t at = 0; at < frames; at += 512) {
        device.Lock();
        player.Mix(out.data() + at * static_cast<std::size_t>(player.channels()),
                   static_cast<int>(std::min<std::size_t>(512, frames - at)));
        device.Unlock();
    }
    return out;
}

double Rms(const std::vector<float>& s) {
    double e = 0;
    for (float v : s) e += static_cast<double>(v) * v;
    return s.empty() ? 0 : std::sqrt(e / static_cast<double>(s.size()));
}

// Twelve coins paid in one frame, each playing the coin source: heard as one coin, sample for sample. Twelve
// one-shots of it would be twelve coins at once.
TEST(SoundPlayerVoices, TwelveCoinsInOneFrameAreHeardOnce) {
    std::vector<float> heard[3];
    for (int run = 0; run < 3; ++run) {
        World world;
        auto coins = GameObject::Create("Score")->AddComponent<AudioSource>();
        coins->clip = "coin";
        for (int i = 0; i < (run == 0 ? 1 : 12); ++i) run == 2 ? coins->PlayOneShot("coin") : coins->Play();
        FakeDevice device;
        SoundPlayer player(&device, 2);
        player.Update(world.audio(), true);
        EXPECT_EQ(device.held, 0);
        heard[run] = Pull(player, device, kRate / 2);
    }
    EXPECT_EQ(heard[1], heard[0]) << "twelve Plays of one source";
    EXPECT_GT(Rms(heard[2]), 4 * Rms(heard[0])) << "twelve one-shots sound together";
}

// From one menu screen to the next the music goes on where it was: the screen's source stops its loop as the
// next screen's source starts the same clip. The same source playing again starts it over.
TEST(SoundPlayerVoices, TheMusicGoesOnFromOneScreenToTheNext) {
    const auto play = [](int screens, bool sameSource) {
        World world;
        FakeDevice device;
        SoundPlayer player(&device, 2);
        const auto screen = [] {
            auto canvas = GameObject::Create("Canvas");
            auto music = canvas->AddComponent<AudioSource>();
            music->clip = "music-menu";
            music->loop = true;
            music->Play();
            return music;
        };
        auto music = screen();
        player.Update(world.audio(), true);
        std::vector<float> out = Pull(player, device, 30000);
        for (int k = 1; k < screens; ++k) {
            if (sameSource) {
                music->Play();
            } else {
                music->gameObject()->SetActive(false);
                music = screen();
            }
            player.Update(world.audio(), false);
            const std::vector<float> more = Pull(player, device, 30000);
            out.insert(out.end(), more.begin(), more.end());
        }
        EXPECT_EQ(world.audio().loops().size(), 1u);
        return out;
    };
    const std::vector<float> one = play(1, false);
    EXPECT_GT(Rms(one), 0.001);
    const std::vector<float> throughThree = play(3, false), restarted = play(3, true);
    ASSERT_EQ(throughThree.size(), 3 * one.size());
    const std::vector<float> first(throughThree.begin(),
                                   throughThree.begin() + static_cast<std::ptrdiff_t>(one.size()));
    EXPECT_EQ(first, one);
    // The second screen's stretch is the loop's next stretch, as if one screen had stayed.
    const std::vector<float> straight = [&] {
        World world;
        FakeDevice device;
        SoundPlayer player(&device, 2);
        auto music = GameObject::Create("Canvas")->AddComponent<AudioSource>();
        music->clip = "music-menu";
        music->loop = true;
        music->Play();
        player.Update(world.audio(), true);
        return Pull(player, device, 90000);
    }();
    EXPECT_EQ(throughThree, straight);
    EXPECT_NE(restarted, straight) << "played again by its own source, it starts over";
}

}  // namespace
}  // namespace drev::sound
