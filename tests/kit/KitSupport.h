#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/Kit.h"
#include "kit/Rigs.h"
#include "tests/engine/Support.h"

namespace drev::testing {

// Hooks that record the kit's calls into the game, as "death:Name", "head:Name", "water".
struct RecordingHooks : kit::KitHooks {
    std::vector<std::string> calls;
    std::function<void(kit::Player&)> playerStart;
    std::function<void(kit::Weapon&)> weaponStart;
    std::function<void(kit::Enemy&)> death;

    void OnPlayerUpdateStart(kit::Player& p) override {
        if (playerStart) playerStart(p);
    }
    void OnWeaponUpdateStart(kit::Weapon& w) override {
        if (weaponStart) weaponStart(w);
    }
    void OnEnemyDeath(kit::Enemy& e) override {
        calls.push_back("death:" + e.name());
        if (death) death(e);
    }
    void OnHeadShotKill(kit::Enemy& e) override { calls.push_back("head:" + e.name()); }
    void OnPlayerFellInWater(kit::Player&) override { calls.push_back("water"); }
};

// An engine with no scene, the recording hooks installed, and helpers to build a small yard.
class KitFixture : public EngineFixture {
public:
    KitFixture() { Start(); }

    Ref<GameObject> Block(const char* name, Vec3 centre, Vec3 size) {
        auto o = GameObject::Create(name);
        o->transform.SetLocalPosition(centre);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }
    // A floor whose top is at y = 0.
    Ref<GameObject> Ground() { return Block("Ground", {0, -0.5f, 0}, {200, 1, 200}); }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    bool Started(const std::string& clip) const {
        for (auto& c : engine->audio().started())
            if (c == clip) return true;
        return false;
    }

    RecordingHooks hooks;
    kit::ScopedHooks installed{hooks};
};

// The enemy component on an object built by CreateEnemy.
inline kit::Enemy& EnemyOf(const Ref<GameObject>& o) { return *o->GetComponent<kit::Enemy>(); }
inline kit::BodyPart& Part(const Ref<GameObject>& enemy, const char* name) {
    return *enemy->FindChild(name)->GetComponent<kit::BodyPart>();
}

}  // namespace drev::testing
