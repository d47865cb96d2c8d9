#include "game/ads/RewardedCoins.h"

#include <memory>

#include "adnet/Advertisements.h"
#include "engine/core/Random.h"
#include "engine/core/Saturating.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Layout.h"
#include "game/shared/SceneValues.h"

namespace drev::game {

void RewardedCoins::ShowButtonWhenReady(const Ref<GameObject>& button) {
    if (!adnet::Advertisements::Instance().IsRewardVideoAvailable()) return;
    // A screen without the button still works; there is just nothing to show.
    if (button && !button->activeSelf()) button->SetActive(true);
}

void RewardedCoins::RequestVideo(Behaviour& screen, std::function<void(bool, std::string)> complete) {
    auto& ads = adnet::Advertisements::Instance();
    if (!ads.UserConsentWasSet()) return;
    // With no video to play nothing happens, and this flow logs nothing (the mediation would log a refusal).
    if (!ads.IsRewardVideoAvailable()) return;
    // A network that reports the same video twice must not pay twice.
    auto reported = std::make_shared<bool>(false);
    Ref<Behaviour> self(&screen);
    ads.ShowRewardedVideo([self, reported, complete = std::move(complete)](bool completed, std::string advertiser) {
        if (*reported || !self) return;
        *reported = true;
        complete(completed, std::move(advertiser));
    });
}

void RewardedCoins::Pay(int& coins, int n) {
    coins = AddSaturating(coins, n);
    PlayerPrefs::SetInt(kCoinsKey, coins);
}

void RewardedCoins::PayInFlight(int& coins) {
    const int n = TakeInFlight();
    if (n == 0) return;
    Pay(coins, n);
    PlayerPrefs::Save();
}

void RewardedCoins::Animate(Behaviour& screen, const Burst& burst, std::function<void()> landed) {
    if (burst.amount <= 0) return;
    if (!burst.rewardprefab) {
        // No coin to fly: the reward is still the player's, paid at once.
        LogMissing(screen, "rewardprefab");
        for (int i = 0; i < burst.amount; ++i) landed();
        return;
    }
    if (!burst.parent) LogMissing(screen, "parent");
    if (!burst.destination) LogMissing(screen, "destination");

    // The flight runs in the coins' layer, from where the button is drawn to where the counter is drawn: the
    // button and the counter may keep to different corners, which part on any screen but a 16:9 one.
    Vec3 p = screen.transform().position();
    Vec3 target = burst.destination ? burst.destination->transform.position() : p;
    const bool placed = burst.parent && burst.parent->GetComponent<RectTransform>();
    if (placed) {
        const Screen& shown = CurrentWorld().screen();
        const ui::Frame layer = ui::FrameOf(*burst.parent, shown);
        auto inLayer = [&](const GameObject& o) {
            const Vec2 at = ui::Placed(o, shown).center(), mid = layer.placed.center(),
                       designMid = layer.design.center();
            return Vec3{designMid.x + (at.x - mid.x) / layer.scale, designMid.y + (at.y - mid.y) / layer.scale, 0};
        };
        if (burst.button && burst.button->GetComponent<RectTransform>()) p = inLayer(*burst.button);
        if (burst.destination && burst.destination->GetComponent<RectTransform>()) target = inLayer(*burst.destination);
    }
    Ref<Behaviour> self(&screen);
    for (int i = 0; i < burst.amount; ++i) {
        Ref<GameObject> coin = Instantiate(*burst.rewardprefab, p, Quat::identity(), burst.parent);
        // Drawn from its first frame where it springs from (the tween keeps its rectangle on it from then on),
        // kept to the layer's centre, as the points of its flight are.
        if (auto rt = coin->GetComponent<RectTransform>()) {
            rt->rect.x = p.x - rt->rect.width / 2;
            rt->rect.y = p.y - rt->rect.height / 2;
            if (placed) rt->anchor = Anchor::Centre;
            else if (burst.destination)
                if (auto to = burst.destination->GetComponent<RectTransform>()) rt->anchor = to->anchor;
        }
        // The draws for one coin, in this order: S.x, S.y, then the two durations.
        const float sx = Random::Range(p.x - kScatter, p.x + kScatter);
        const float sy = Random::Range(p.y - kScatter, p.y + kScatter);
        const float out = Random::Range(kOutMin, kOutMax);
        const float home = Random::Range(kHomeMin, kHomeMax);
        // Where the destination is now; a later move of the counter does not change the flight.
        const Vec3 to = burst.destination ? target : Vec3{sx, sy, 0};

        const std::uint64_t id = nextId_++;
        tween::Sequence seq = tween::MakeSequence(coin);
        seq.Move({sx, sy, 0}, out, tween::Ease::OutBack).Move(to, home, tween::Ease::Linear);
        // The screen is checked first: this record lives in it, and a screen that has gone paid already.
        seq.OnComplete([self, this, id, landed] {
            if (!self) return;
            Land(id);
            landed();
        });
        flying_.push_back({coin, seq, id});
    }
}

void RewardedCoins::Land(std::uint64_t id) {
    for (auto it = flying_.begin(); it != flying_.end(); ++it) {
        if (it->id != id) continue;
        if (it->coin) Destroy(it->coin);
        flying_.erase(it);
        return;
    }
}

std::vector<RewardedCoins::Flight> RewardedCoins::flights() const {
    std::vector<Flight> out;
    for (const auto& f : flying_) out.push_back({f.coin, f.sequence});
    return out;
}

int RewardedCoins::TakeInFlight() {
    const int n = inFlight();
    for (auto& f : flying_) {
        f.sequence.Kill();
        if (f.coin) Destroy(f.coin);
    }
    flying_.clear();
    return n;
}

}  // namespace drev::game
