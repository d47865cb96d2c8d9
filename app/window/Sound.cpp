#include "app/window/Sound.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace drev::window {

namespace {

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

Sound::Sound() {
    // A player before the device: the device's callback mixes through it from its first call.
    player_ = std::make_unique<sound::SoundPlayer>(nullptr, 1);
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
    want.freq = sound::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &Sound::Callback;
    want.userdata = this;
    // Stereo where the device has it; SDL hands over what it opened instead. The device starts paused, so
    // the player made for its channels is in place before the first callback.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!device_) {
        Log::Write(std::string("No sound: ") + SDL_GetError());
        return;
    }
    player_ = std::make_unique<sound::SoundPlayer>(this, have.channels);
    SDL_PauseAudioDevice(device_, 0);
}

Sound::~Sound() {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Sound::SetVolumes(const game::PlayerSettings& settings) {
    player_->SetVolumes(static_cast<float>(settings.masterVolume) / 100.0f,
                        static_cast<float>(settings.effectsVolume) / 100.0f);
}

void Sound::Callback(void* self, Uint8* stream, int bytes) {
    auto* sound = static_cast<Sound*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float)) / sound->player_->channels();
    sound->player_->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace drev::window
