/*
 * Runs a level's mission from its set-up to the report of success or failure. Start prepares the
 * mission by type; from then on MissionDone, the countdown in timeClock and the bomb coroutine
 * PlantBomb move it toward an outcome. They end in ReportSuccess or ReportFailure, and a failure
 * notes its reason in LevelStats first. More than one report can be made in a level; GameManager
 * lets the first one stand.
 */
#include "game/gameplay/MissionAI.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeImpl.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelStats.h"

namespace drev::game {

void MissionAI::Describe(TypeBuilder<MissionAI>& t) {
    t.field("mission", &MissionAI::mission)
        .readOnly("enemiesToKill", &MissionAI::enemiesToKill)
        .field("btnWeapon", &MissionAI::btnWeapon)
        .field("carSpecialCollider", &MissionAI::carSpecialCollider)
        .field("txtTimer", &MissionAI::txtTimer)
        .readOnly("timer", &MissionAI::timer)
        .field("moveJoystick", &MissionAI::moveJoystick)
        .field("timeBomb", &MissionAI::timeBomb)
        .field("explosion", &MissionAI::explosion)
        .field("explosionObjects", &MissionAI::explosionObjects)
        .field("pnBlood", &MissionAI::pnBlood)
        .readOnly("once", &MissionAI::once)
        .property("fuseLeft", &MissionAI::fuseLeft)
        .op("MissionDone", &MissionAI::MissionDone)
        .op("timeClock", &MissionAI::timeClock);
}

namespace {
void Hide(const Ref<GameObject>& o) {
    if (o) o->SetActive(false);
}
// Where the bomb site is now, or was when the bomb was planted if it has gone since.
Vec3 SiteOr(const Ref<GameObject>& site, const Vec3& planted) { return site ? site->transform.position() : planted; }
int ActiveSoldiers() { return static_cast<int>(GameObject::FindGameObjectsWithTag("Soldier").size()); }
}  // namespace

void MissionAI::ShowCountdown(int seconds) {
    if (txtTimer && txtTimer->gameObject()->parent()) txtTimer->gameObject()->parent()->SetActive(true);
    else Log::Write("MissionAI: no countdown read-out to show");
    timer = seconds;
    // The first tick comes after 2 seconds and the next ones a second apart, so a countdown from
    // 30 reaches 0 after 31 seconds and one from 120 after 121.
    InvokeRepeating(&MissionAI::timeClock, 2, 1);
}

void MissionAI::Start() {
    switch (mission) {
        case Mission::Mission1: break;
        case Mission::Mission2:
            Hide(btnWeapon);
            ShowCountdown(30);
            StartCoroutine(CarSpecial());
            break;
        case Mission::Mission3:
            // The quota is the number of soldiers active at this moment; one that appears later is
            // not in it, yet its death would still lower it.
            enemiesToKill = ActiveSoldiers();
            Hide(moveJoystick);
            break;
        case Mission::Mission4: ShowCountdown(120); break;
        case Mission::Mission5: Hide(btnWeapon); break;
        case Mission::Mission6: enemiesToKill = ActiveSoldiers(); break;
    }
}

Routine MissionAI::CarSpecial() {
    co_await WaitForSeconds(0.5);
    Log::Write("car special assigning");
    if (carSpecialCollider) carSpecialCollider->gameObject()->SendMessage("Action");
}

void MissionAI::MissionDone() {
    switch (mission) {
        case Mission::Mission1:
        case Mission::Mission4: ReportSuccess(); break;
        case Mission::Mission2:
            ReportSuccess();
            Log::Write("Mission DOne");
            break;
        case Mission::Mission3:
        case Mission::Mission6:
            // The signal that brings the quota to 0 succeeds: with 3 soldiers, the third one.
            // Later signals take it below 0 and report again, which changes nothing once an
            // outcome stands.
            if (--enemiesToKill <= 0) {
                ReportSuccess();
                Log::Write("Mission DOne");
            }
            break;
        case Mission::Mission5: StartCoroutine(PlantBomb()); break;
    }
}

// Never cancelled: after either outcome it keeps counting below 0, each report ignored by the manager.
void MissionAI::timeClock() {
    --timer;
    if (txtTimer) txtTimer->text = std::to_string(timer);
    if (timer <= 0) {
        LevelStats::NoteFailure(FailureReason::TimeRanOut);
        ReportFailure();
    }
}

// Held at 0 between the due time and the moment PlantBomb resumes, since a negative result means
// that no fuse burns.
double MissionAI::fuseLeft() const { return blastAt_ < 0 ? -1 : std::max(0.0, blastAt_ - Time::time()); }

Routine MissionAI::PlantBomb() {
    if (once) co_return;
    // Set before the first wait, so a second signal during the fuse plants nothing more and starts
    // no second blast.
    once = true;
    // A charge the player carries has already left the ground, so finding none here is the usual case.
    if (auto lying = GameObject::Find("_Time_Bomb")) lying->SetActive(false);
    Ref<GameObject> site = GameObject::Find("_bombPlacingPosition");
    if (!site) {
        Log::Write("MissionAI: no \"_bombPlacingPosition\"; the bomb cannot be planted");
        co_return;
    }
    // Copied now because the site may be gone after the waits below; SiteOr and the explosion's
    // rotation then fall back on these.
    const Vec3 at = site->transform.position();
    const Quat facing = site->transform.rotation();
    Ref<GameObject> bomb;
    if (timeBomb) {
        bomb = Instantiate(*timeBomb, at, facing);
        bomb->transform.SetLocalScale(Vec3::one());
    } else {
        Log::Write("MissionAI: no bomb to plant");
    }
    // Only feeds fuseLeft(), for the read-out; the wait on the next line is what times the blast.
    blastAt_ = Time::time() + kFuse;
    co_await WaitForSeconds(kFuse);
    blastAt_ = -1;
    // The planted bomb is the one that goes off, so it is the one removed; `timeBomb` stays a template.
    if (bomb) {
        bomb->SetActive(false);  // gone from view at once; the object itself at the end of the frame
        Destroy(bomb);
    }
    if (explosion) Instantiate(*explosion, SiteOr(site, at), site ? site->transform.rotation() : facing);
    if (explosionObjects) {
        std::vector<GameObject*> thrown{explosionObjects.get()};
        // Gathers the whole tree under explosionObjects, root included, level by level. The list
        // grows while it is walked, so it is read by index: push_back may invalidate iterators.
        for (std::size_t i = 0; i < thrown.size(); ++i)
            for (auto& child : thrown[i]->children()) thrown.push_back(child.get());
        for (GameObject* o : thrown) {
            if (!o->activeInHierarchy()) continue;
            // A Rigidbody already there is kept and only has its drag changed.
            auto rb = o->GetComponent<Rigidbody>();
            if (!rb) rb = o->AddComponent<Rigidbody>();
            rb->drag = 1;
        }
    }
    co_await WaitForSeconds(kAfterBlast);
    auto player = GameObject::FindWithTag("Player");
    if (!player) {
        Log::Write("MissionAI: no player to measure the blast from; counted as clear of it");
        ReportSuccess();
        co_return;
    }
    // A player exactly 8 away is clear. The position is the one held kAfterBlast seconds after the
    // blast, about 19 seconds after planting.
    if (Vec3::Distance(player->transform.position(), SiteOr(site, at)) < kBlastRadius) {
        if (pnBlood) pnBlood->SetActive(true);
        LevelStats::NoteFailure(FailureReason::CaughtInBlast);
        ReportFailure();
    } else {
        ReportSuccess();
    }
}

void MissionAI::ReportSuccess() {
    if (auto gm = FindObjectOfType<GameManager>()) gm->LevelComplete();
    else Log::Write("MissionAI: no GameManager to report success to");
}

void MissionAI::ReportFailure() {
    if (auto gm = FindObjectOfType<GameManager>()) gm->GameOver();
    else Log::Write("MissionAI: no GameManager to report failure to");
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::MissionAI);
