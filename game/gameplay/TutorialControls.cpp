/*
 * Watches the player each frame and calls the tutorial handler that fits the current step. When a
 * message appears, BeginWatching records the starting state, and Update compares later frames with
 * it. Once the message is hidden the record is dropped, so the next step starts afresh. Apart from
 * this, Update releases the waiting soldiers once, when the tutorial reaches releaseAtStep.
 */
#include "game/gameplay/TutorialControls.h"

#include <cmath>

#include "engine/core/TypeImpl.h"
#include "engine/input/Input.h"
#include "game/gameplay/MissionUI.h"
#include "kit/Enemy.h"
#include "kit/Player.h"
#include "kit/PlayerInput.h"
#include "kit/Weapons.h"

namespace drev::game {

void TutorialControls::Describe(TypeBuilder<TutorialControls>& t) {
    t.field("tutorial", &TutorialControls::tutorial)
        .field("lookDegrees", &TutorialControls::lookDegrees)
        .field("releaseAtStep", &TutorialControls::releaseAtStep);
}

namespace {
Ref<kit::Player> ThePlayer() {
    auto o = GameObject::FindWithTag("Player");
    return o ? o->GetComponent<kit::Player>() : nullptr;
}
// An exact match with the red that RunPlayerHudSteps sets when the view rests on something tagged
// "Flesh"; change one colour and the other must follow.
bool Aiming(const kit::Player& player) { return player.reticleColor == Color{1, 0, 0, 1}; }
}  // namespace

void TutorialControls::Start() {
    if (auto player = ThePlayer()) startYaw_ = player->yaw();
}

void TutorialControls::BeginWatching(const kit::Player& player) {
    watched_ = tutorial->step();
    startYaw_ = player.yaw();
    auto* weapons = kit::WeaponManager::instance.get();
    // -1 means there was nothing to read yet; Update then takes the first value it finds as the
    // start.
    startWeapon_ = weapons ? weapons->currentWeapon() : -1;
    kit::Weapon* w = weapons ? weapons->current() : nullptr;
    startShots_ = w ? w->shotsFired() : -1;
    wasAiming_ = Aiming(player);
    wasJumping_ = player.jumping();
}

void TutorialControls::ReleaseSoldiers() {
    // Soldiers are looked up this one time, so any enemy created later is not released from here.
    released_ = true;
    for (auto& e : FindObjectsOfType<kit::Enemy>())
        if (kit::Enemy* enemy = e.get()) enemy->Release();
}

void TutorialControls::Update() {
    if (!tutorial) return;
    // The step number moves on a second before its message shows. With releaseAtStep 3, step 3
    // waits for its message, while step 4 or later releases at once, even between messages.
    if (!released_ && tutorial->step() >= releaseAtStep && (tutorial->showing() || tutorial->step() > releaseAtStep))
        ReleaseSoldiers();
    auto player = ThePlayer();
    if (!player) return;
    if (!tutorial->showing()) {
        watched_ = -1;
        return;
    }
    if (watched_ != tutorial->step()) BeginWatching(*player);
    auto* weapons = kit::WeaponManager::instance.get();
    switch (tutorial->step()) {
        case 0: {
            auto input = player->GetComponent<kit::PlayerInput>();
            // The limit is on the squared length, so the stick must be pushed beyond 0.1.
            if (Vec2 m = input ? input->Move() : Vec2{}; m.x * m.x + m.y * m.y > 0.01f) tutorial->CharacterMove();
            break;
        }
        case 1: {
            // The remainder gives the shortest way round: from 350 to 5 degrees the difference of
            // -345 becomes 15, which passes the default 10. It measures the distance from the
            // starting yaw, not the turning added up.
            float turned = std::fabs(std::remainder(player->yaw() - startYaw_, 360.0f));
            if (turned >= lookDegrees) tutorial->CharacterRotate();
            break;
        }
        case 2:
            if (!weapons) break;
            // Without a starting weapon index, the current one becomes the start, and a later
            // change takes the step.
            if (startWeapon_ < 0) startWeapon_ = weapons->currentWeapon();
            else if (weapons->currentWeapon() != startWeapon_) tutorial->PickUpCar();
            break;
        case 3: {
            const bool aiming = Aiming(*player);
            // Only the change onto a target counts: a crosshair already red when the message
            // appeared must leave and come back.
            if (aiming && !wasAiming_) tutorial->GunAimSet();
            wasAiming_ = aiming;
            break;
        }
        case 4: {
            kit::Weapon* w = weapons ? weapons->current() : nullptr;
            if (!w) break;
            if (startShots_ < 0) startShots_ = w->shotsFired();
            else if (w->shotsFired() != startShots_) tutorial->ShootFire();
            break;
        }
        case 5:
            if (Input::GetKeyDown("h")) tutorial->PlayerHealth();
            break;
        case 6:
            if (Input::GetKeyDown("b")) {
                // Opening the briefing also stops game time until it is closed. Without a
                // MissionUI the step is still taken.
                if (MissionUI::instance) MissionUI::instance->btnOpenBriefing();
                tutorial->MissionHelp();
            }
            break;
        case 7: {
            const bool jumping = player->jumping();
            // A jump already under way when the message appeared does not count; the next one
            // does.
            if (jumping && !wasJumping_) tutorial->MissionKey();
            wasJumping_ = jumping;
            break;
        }
        default: break;  // the last step is the objective's: reaching it calls Radar
    }
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::TutorialControls);
