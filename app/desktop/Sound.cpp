#include "app/desktop/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <system_error>

#include "engine/core/Log.h"

namespace drev::desktop {

namespace {

std::uint32_t Hash(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// A tone: a base pitch that slides, with a quick attack and a decay, and some noise for shots and blasts.
struct Tone {
    float seconds, pitch, slide, noise;
};

Tone ToneFor(const std::string& name) {
    if (name == "pistol" || name == "shot" || name == "rifle") return {0.16f, 180, -0.6f, 0.8f};
    if (name == "explosion" || name == "blast") return {0.8f, 60, -0.5f, 0.95f};
    if (name == "reload") return {0.25f, 600, 0.3f, 0.3f};
    if (name == "click" || name == "empty") return {0.04f, 1500, 0, 0.2f};
    if (name == "coin") return {0.22f, 990, 0.5f, 0};
    if (name == "headshot") return {0.3f, 700, 0.8f, 0.1f};
    if (name == "splash") return {0.5f, 220, -0.3f, 0.9f};
    // Any other clip: a pitch of its own, so that different sounds stay apart.
    return {0.18f, 300.0f + static_cast<float>(Hash(name) % 600), 0, 0.05f};
}

// ALSA's playback devices, as the kernel names them.
bool HasSoundCard() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().starts_with("pcm")) return true;
    return false;
}

}  // namespace

std::string AudioDrivers(const std::vector<std::string>& available, bool soundCard) {
    std::string list;
    for (const std::string& d : available) {
        if (d == "disk" || d == "dummy") continue;
        if (!soundCard && (d == "alsa" || d == "sndio")) continue;
        list += (list.empty() ? "" : ",") + d;
    }
    return list;
}

std::vector<float> SynthesiseClip(const std::string& name, int sampleRate) {
    const Tone t = ToneFor(name);
    const auto count = static_cast<std::size_t>(t.seconds * static_cast<float>(sampleRate));
    std::vector<float> out(count);
    std::uint32_t noise = Hash(name) | 1u;
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        float time = static_cast<float>(i) / static_cast<float>(sampleRate);
        float progress = time / t.seconds;
        float pitch = t.pitch * (1 + t.slide * progress);
        phase += 2 * std::numbers::pi * pitch / sampleRate;
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        float white = static_cast<float>(noise) / 4294967295.0f * 2 - 1;
        float tone = static_cast<float>(std::sin(phase));
        float envelope = std::min(1.0f, time / 0.005f) * (1 - progress) * (1 - progress);
        out[i] = 0.5f * envelope * (tone * (1 - t.noise) + white * t.noise);
    }
    return out;
}

Sound::Sound() {
    // A driver the player named is theirs to keep; otherwise only those that can play here are tried.
    std::string drivers;
    if (!std::getenv("SDL_AUDIODRIVER")) {
        std::vector<std::string> available;
        for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) available.emplace_back(SDL_GetAudioDriver(i));
        drivers = AudioDrivers(available, HasSoundCard());
        if (drivers.empty()) {
            Log::Write("No sound: no sound card and no sound server");
            return;
        }
        SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Write("No sound" + (drivers.empty() ? std::string() : " from " + drivers) + ": " + SDL_GetError());
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &Sound::Callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::Write(std::string("No sound: ") + SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

Sound::~Sound() {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Sound::SetVolumes(const game::PlayerSettings& settings) {
    const float master = static_cast<float>(settings.masterVolume) / 100.0f;
    const float effects = static_cast<float>(settings.effectsVolume) / 100.0f;
    if (device_) SDL_LockAudioDevice(device_);
    gain_ = std::clamp(master, 0.0f, 1.0f) * std::clamp(effects, 0.0f, 1.0f);
    if (device_) SDL_UnlockAudioDevice(device_);
}

void Sound::Update(const AudioState& audio, bool restarted) {
    if (restarted) heard_ = 0;
    const auto& started = audio.started();
    if (heard_ > started.size()) heard_ = 0;
    if (!device_) {
        heard_ = started.size();
        return;
    }
    std::vector<Voice> fresh;
    for (; heard_ < started.size(); ++heard_) {
        const std::string& name = started[heard_];
        auto it = clips_.find(name);
        if (it == clips_.end())
            it = clips_.emplace(name, std::make_shared<const std::vector<float>>(SynthesiseClip(name, kSampleRate)))
                     .first;
        fresh.push_back({it->second, 0});
    }
    SDL_LockAudioDevice(device_);
    for (auto& v : fresh) voices_.push_back(std::move(v));
    SDL_UnlockAudioDevice(device_);
    // The global pause holds the device, so every sound resumes where it stopped.
    if (audio.paused != paused_) {
        paused_ = audio.paused;
        SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
    }
}

void Sound::Callback(void* self, Uint8* stream, int bytes) {
    static_cast<Sound*>(self)->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void Sound::mix(float* out, int frames) {
    std::memset(out, 0, static_cast<std::size_t>(frames) * sizeof(float));
    for (Voice& v : voices_) {
        const auto& s = *v.samples;
        for (int i = 0; i < frames && v.at < s.size(); ++i) out[i] += s[v.at++] * gain_;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.at >= v.samples->size(); });
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace drev::desktop
