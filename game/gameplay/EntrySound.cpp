/*
 * Plays five sounds in a fixed order from a coroutine. Update polls MissionUI's flag until it is
 * set, then disarms its own flag and starts the sequence.
 */
#include "game/gameplay/EntrySound.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/TypeImpl.h"
#include "engine/ui/UI.h"
#include "game/gameplay/MissionUI.h"

namespace drev::game {

void entrysound::Describe(TypeBuilder<entrysound>& t) {
    t.field("sound", &entrysound::sound)
        .field("soundone", &entrysound::soundone)
        .field("soundtwo", &entrysound::soundtwo)
        .field("soundthree", &entrysound::soundthree)
        .field("soundfour", &entrysound::soundfour)
        .field("soundfive", &entrysound::soundfive);
}

namespace {
// A missing object or audio source is logged and the sequence goes on, so the later sounds keep
// their times.
void PlayOn(const Ref<GameObject>& o) {
    auto source = o ? o->GetComponent<AudioSource>() : nullptr;
    if (source) source->Play();
    else Log::Write("entrysound: a sound of the sequence has no audio source");
}
}  // namespace

void entrysound::Update() {
    if (!MissionUI::instance || !MissionUI::instance->sound || !sound) return;
    // Disarmed before the coroutine starts, or the next frame would start a second sequence over
    // the first.
    sound = false;
    PlayOn(soundone);
    StartCoroutine(second());
}

// Each wait counts from the sound before, so the sounds start about 0, 2, 6, 11 and 17 seconds in.
Routine entrysound::second() {
    co_await WaitForSeconds{2};
    PlayOn(soundtwo);
    co_await WaitForSeconds{4};
    PlayOn(soundthree);
    co_await WaitForSeconds{5};
    PlayOn(soundfour);
    co_await WaitForSeconds{6};
    PlayOn(soundfive);
    sound = false;
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::entrysound);
