// The game heard through the window's sound player, headless and faster than real time: the driver plays a
// scenario, and after every frame the audio model goes to a `SoundPlayer` whose device is pulled for that
// frame's share of samples, as SDL's callback would. What the mixer writes is measured, as a whole and kind by
// kind (each kind played again on its own from what the frames started).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/driver/Domains.h"
#include "app/driver/Runner.h"
#include "engine/core/Log.h"
#include "scenes/Catalog.h"
#include "sound/ClipSynth.h"
#include "sound/Loudness.h"
#include "sound/SoundPlayer.h"

namespace drev::sound {
namespace {

constexpr int kFps = 60;
constexpr std::size_t kFramesPerStep = kSampleRate / kFps;

struct FakeDevice final : DeviceLock {
    void Lock() override {}
    void Unlock() override {}
};

// What one frame of the game asked of the audio model.
struct Step {
    std::vector<std::pair<std::string, Played>> started;
    std::vector<LoopingClip> loops;
    bool paused = false;
};

// A device's callback for one frame's share of samples, in the blocks SDL asks for.
void PullStep(SoundPlayer& player, std::vector<float>& out) {
    const std::size_t at = out.size();
    out.resize(at + kFramesPerStep * 2);
    for (std::size_t done = 0; done < kFramesPerStep; done += 512)
        player.Mix(out.data() + at + done * 2, static_cast<int>(std::min<std::size_t>(512, kFramesPerStep - done)));
}

// The steps played again through a player of their own, keeping only the clips `keep` names.
std::vector<float> Replay(const std::vector<Step>& steps, const std::function<bool(const std::string&)>& keep,
                          float master = 1, float effects = 1) {
    AudioState model;
    FakeDevice device;
    SoundPlayer player(&device, 2);
    player.SetVolumes(master, effects);
    std::map<std::uint64_t, std::uint64_t> loops;  // the recorded loop's id: the replay's
    std::vector<float> out;
    bool first = true;
    for (const Step& step : steps) {
        for (const auto& [clip, how] : step.started)
            if (!how.loop && keep(clip)) model.Started(clip, how.placement, how.voice);
        for (const LoopingClip& l : step.loops)
            if (keep(l.clip) && !loops.contains(l.id)) loops[l.id] = model.StartLoop(l.clip, l.placement, l.voice);
        std::erase_if(loops, [&](const auto& entry) {
            const bool going = std::any_of(step.loops.begin(), step.loops.end(),
                                           [&](const LoopingClip& l) { return l.id == entry.first; });
            if (!going) model.StopLoop(entry.second);
            return !going;
        });
        model.paused = step.paused;
        player.Update(model, std::exchange(first, false));
        PullStep(player, out);
    }
    return out;
}

// The loudness of an interleaved stereo mix: the louder ear's.
float StereoLevel(const std::vector<float>& mix) {
    std::vector<float> left, right;
    for (std::size_t i = 0; i + 1 < mix.size(); i += 2) left.push_back(mix[i]), right.push_back(mix[i + 1]);
    return std::max(ShortTermLevel(left, kSampleRate), ShortTermLevel(right, kSampleRate));
}

// The game on the driver's session, every frame heard through a player at full volume.
class HeardGame : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        scenes::AddGameScenes(catalog_);
        RegisterEngineTypes();
        scenes::RegisterGameTypes();
        vocabulary_.scenes = catalog_.Names();
        driver::AddDomainSteps(vocabulary_);
        player_.SetVolumes(1, 1);
    }

    void Play(const std::string& scene, const std::string& script) {
        driver::Options o;
        o.scene = scene;
        o.fps = kFps;
        session_ = std::make_unique<driver::Session>(catalog_, o);
        driver::UseOfflineFeed(*session_);
        session_->OnLaunch([this](Engine& engine) { engine.systems().draw = [this, &engine] { Hear(engine); }; });
        session_->Launch();
        std::ostringstream errors;
        ASSERT_EQ(driver::RunScript(driver::ParseScript(script, "heard.scen", vocabulary_), *session_, errors), 0)
            << errors.str();
    }

    void Hear(Engine& engine) {
        const AudioState& audio = engine.audio();
        player_.Update(audio, std::exchange(heard_, &engine) != &engine);
        Step step;
        for (; seen_ < audio.started().size(); ++seen_)
            step.started.emplace_back(audio.started()[seen_], audio.played()[seen_]);
        step.loops = audio.loops();
        step.paused = audio.paused;
        steps_.push_back(std::move(step));
        PullStep(player_, mix_);
        lowestGain_ = std::min(lowestGain_, player_.TakeLowestGain());
    }

    // Every clip name heard, with whether it was ever placed in the world (off centre or fading).
    std::map<std::string, bool> Heard() const {
        std::map<std::string, bool> placed;
        for (const Step& step : steps_)
            for (const auto& [clip, how] : step.started) placed[clip] |= how.placement != Placement{};
        return placed;
    }

    SceneCatalog catalog_;
    driver::Vocabulary vocabulary_;
    std::unique_ptr<driver::Session> session_;
    FakeDevice device_;
    SoundPlayer player_{&device_, 2};
    const Engine* heard_ = nullptr;
    std::size_t seen_ = 0;
    std::vector<Step> steps_;
    std::vector<float> mix_;
    float lowestGain_ = 1;
};

// The main menu, then level 1: a head shot that kills and pays 12 coins in one frame, four pistol shots, the
// level won (its sting, then the audio pause); the level again, and the player's death (the loss's sting). Nothing
// clips, the coins are heard as one coin, and every kind is heard at its group's level: the player's shots above the
// coins above the interface and the surroundings.
TEST_F(HeardGame, ALevelsShotsKillAndDeathNeverClipAndKeepToTheirLevels) {
    // The menu's music for a while; then, 8 units from the soldier, the first shot goes off in the frame that pays
    // for the kill: shot, head shot, death and coins at once.
    std::string fight = "wait 1\npref level 1\nmode 1\nload GamePlay\nuntil log \"Enemy Left Enabled\" within 2\n"
                        "tap btnCloseBriefing\nkit near Flesh 8\nkit aim Flesh\nkit fire\nkit kill 1 head\nframes 1\n"
                        "expect sound pistol\nexpect pref Coins 12\n";
    for (int shot = 0; shot < 3; ++shot) fight += "wait 0.3\nkit fire\n";
    fight += "until log \"Level Complete Fun\" within 4\nexpect sound sting-success\nexpect audio playing\nwait 2.1\n"
             "expect audio paused\nload GamePlay\nframes 2\ntap btnCloseBriefing\nwait 0.5\nkit hp 1\nframes 1\n"
             "expect sound sting-failure\nwait 2\n";
    ASSERT_NO_FATAL_FAILURE(Play("MainMenu", fight));

    float loudest = 0;
    for (float v : mix_) loudest = std::max(loudest, std::fabs(v));
    std::printf("%zu frames mixed; loudest sample %.3f (%.1f dB); the limiter's lowest gain %.3f (%.1f dB)\n",
                steps_.size(), loudest, 20 * std::log10(loudest), lowestGain_, 20 * std::log10(lowestGain_));
    EXPECT_LT(loudest, 1.0f) << "a sample at or above full scale";
    EXPECT_GT(lowestGain_, 0.7f) << "the kinds' levels leave the limiter little to do";

    std::size_t coinsInAFrame = 0;
    for (const Step& step : steps_)
        coinsInAFrame = std::max<std::size_t>(coinsInAFrame,
                                              std::count_if(step.started.begin(), step.started.end(),
                                                            [](const auto& s) { return s.first == "coin"; }));
    EXPECT_EQ(coinsInAFrame, 12u) << "the head shot's twelve coins, each a Play of the coin source";

    std::map<std::string, float> level;
    for (const auto& heard : Heard()) {
        const std::string& clip = heard.first;  // named, not bound: a lambda takes it
        const bool placed = heard.second;
        level[clip] = StereoLevel(Replay(steps_, [&clip](const std::string& c) { return c == clip; }));
        const Loudness& l = LoudnessOf(KindOf(clip));
        const LevelBand band = BandOf(l.group);
        std::printf("  %-16s %-9s %6.1f dB%s\n", clip.c_str(), NameOf(l.group), level[clip],
                    placed ? " (placed in the world)" : "");
        EXPECT_LE(level[clip], band.high + 0.5f) << clip;
        if (!placed) {  // a far sound may be quieter
            EXPECT_GE(level[clip], band.low - 0.5f) << clip;
        }
    }
    for (const char* clip : {"pistol", "coin", "headshot", "death", "sting-success", "sting-failure", "entry1"})
        EXPECT_TRUE(level.contains(clip)) << clip << " was not heard";
    float quietest = -200;
    for (const auto& [clip, dB] : level) {
        const SoundGroup group = LoudnessOf(KindOf(clip)).group;
        if (group == SoundGroup::Interface || group == SoundGroup::Ambience) quietest = std::max(quietest, dB);
    }
    EXPECT_GT(level["pistol"], level["coin"] + 4) << "a shot over a coin";
    EXPECT_GT(level["coin"], quietest + 2) << "a coin over the interface and the surroundings";
    EXPECT_GT(level["pistol"], level["headshot"]) << "a shot over what it hits";
}

// The menus' music: heard in the main menu, the shop and the selection screen at the surroundings' level, going
// on from one screen to the next as one unbroken loop, and silent with the master volume at 0.
TEST_F(HeardGame, TheMenusMusicPlaysOnAcrossTheMenusAndFollowsTheMasterVolume) {
    ASSERT_NO_FATAL_FAILURE(
        Play("MainMenu", "wait 3\nload CarShop\nwait 3\nload LevelSelection\nwait 3\nexpect sound music-menu\n"));
    const auto music = [](const std::string& c) { return c == "music-menu"; };
    const std::vector<float> heard = Replay(steps_, music);
    const LevelBand band = BandOf(SoundGroup::Ambience);
    const float dB = StereoLevel(heard);
    std::printf("menu music %.1f dB over %zu frames\n", dB, steps_.size());
    EXPECT_GE(dB, band.low);
    EXPECT_LE(dB, band.high);
    // Frame for frame the loop as made, from where it began to the last screen's end.
    const std::vector<float> loop = SynthesiseClip("music-menu", kSampleRate);
    std::size_t unbroken = 0;
    for (std::size_t f = Mixer::kLatency; f < heard.size() / 2; ++f, ++unbroken) {
        const float want = loop[(f - Mixer::kLatency) % loop.size()];
        if (heard[2 * f] != want || heard[2 * f + 1] != want) break;
    }
    EXPECT_EQ(unbroken, heard.size() / 2 - Mixer::kLatency) << "the music broke off at frame " << unbroken;
    const std::vector<float> muted = Replay(
        steps_, [](const std::string&) { return true; }, 0, 1);
    EXPECT_TRUE(std::all_of(muted.begin(), muted.end(), [](float v) { return v == 0; }));
}

}  // namespace
}  // namespace drev::sound
