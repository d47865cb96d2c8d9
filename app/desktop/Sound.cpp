/*
 * Opens SDL's audio device and feeds it from the game's audio model. Update compares that model
 * with what it has already handed over, makes the clips that are new, and starts or stops voices
 * in the mixer; SDL's own thread pulls the mix through Callback. The two threads share the mixer,
 * so Update and SetVolumes change it under the device lock.
 */
#include "app/desktop/Sound.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace drev::desktop {

namespace {

// ALSA's playback devices, as the kernel names them.
bool HasSoundCard() {
    // With an error code given, a missing directory yields an empty range rather than an
    // exception, and so counts as no card.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().starts_with("pcm")) return true;
    return false;
}

}  // namespace

// Given pulseaudio, alsa and dummy, the result is "pulseaudio,alsa" with a card and "pulseaudio"
// without.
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
        // SDL picks its driver while the subsystem starts, so the hint has to be set before that.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Write("No sound" + (drivers.empty() ? std::string() : " from " + drivers) + ": " + SDL_GetError());
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &Sound::Callback;
    want.userdata = this;
    // Stereo where the device has it; SDL hands over what it opened instead.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!device_) {
        Log::Write(std::string("No sound: ") + SDL_GetError());
        return;
    }
    // The device opens paused, and the callback divides by this count, so it is stored before
    // playback begins.
    channels_ = have.channels;
    SDL_PauseAudioDevice(device_, 0);
}

Sound::~Sound() {
    // Closing ends the callback before the mixer and the clips it reads are destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Sound::SetVolumes(const game::PlayerSettings& settings) {
    const float master = std::clamp(static_cast<float>(settings.masterVolume) / 100.0f, 0.0f, 1.0f);
    const float effects = std::clamp(static_cast<float>(settings.effectsVolume) / 100.0f, 0.0f, 1.0f);
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    // A master volume of 50 and effects of 80 give gains of 0.4 here and 0.5 for the surroundings.
    mixer_.effectsGain = master * effects;
    mixer_.ambientGain = master;
    SDL_UnlockAudioDevice(device_);
}

// Each vector sits behind its own pointer and no entry is removed, so a returned address stays
// good while later clips are added.
const std::vector<float>& Sound::clip(const std::string& name) {
    auto it = clips_.find(name);
    if (it == clips_.end())
        it = clips_.emplace(name, std::make_unique<const std::vector<float>>(SynthesiseClip(name, kSampleRate))).first;
    return *it->second;
}

void Sound::Update(const AudioState& audio, bool restarted) {
    if (restarted) heard_ = 0;
    const auto& started = audio.started();
    const auto& played = audio.played();
    // A list shorter than the count already heard has begun anew, so it is read from its start.
    if (heard_ > started.size()) heard_ = 0;
    if (!device_) {
        heard_ = started.size();
        return;
    }
    // Clips are made before the lock is taken: the device never waits on a synthesis.
    struct Fresh {
        const std::vector<float>* samples;
        Placement placement;
        std::uint64_t loop;
    };
    std::vector<Fresh> fresh;
    for (; heard_ < started.size(); ++heard_) {
        const Played how = heard_ < played.size() ? played[heard_] : Played{};
        // Looping clips are left to the list of loops below; started here too, they would sound
        // twice.
        if (!how.loop) fresh.push_back({&clip(started[heard_]), how.placement, 0});
    }
    std::vector<std::uint64_t> gone;
    for (std::uint64_t id : loops_)
        if (restarted ||
            std::none_of(audio.loops().begin(), audio.loops().end(), [id](const LoopingClip& l) { return l.id == id; }))
            gone.push_back(id);
    std::erase_if(loops_, [&gone](std::uint64_t id) { return std::find(gone.begin(), gone.end(), id) != gone.end(); });
    for (const LoopingClip& l : audio.loops()) {
        if (std::find(loops_.begin(), loops_.end(), l.id) != loops_.end()) continue;
        fresh.push_back({&clip(l.clip), l.placement, l.id});
        loops_.push_back(l.id);
    }
    SDL_LockAudioDevice(device_);
    // Stops come before starts: after a restart the same id can be in both lists, and the new
    // voice would be stopped at once.
    for (std::uint64_t id : gone) mixer_.StopLoop(id);
    for (const Fresh& f : fresh) mixer_.Start(*f.samples, f.placement, f.loop);
    // The global pause holds every voice where it is, to resume there.
    mixer_.paused = audio.paused;
    SDL_UnlockAudioDevice(device_);
}

// SDL calls this on its audio thread with the device lock held, so it takes none itself. In
// stereo, 4096 bytes make 512 frames.
void Sound::Callback(void* self, Uint8* stream, int bytes) {
    auto* sound = static_cast<Sound*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float)) / sound->channels_;
    sound->mixer_.Mix(reinterpret_cast<float*>(stream), frames, sound->channels_);
}

}  // namespace drev::desktop
