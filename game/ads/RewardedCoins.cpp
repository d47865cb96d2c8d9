#include "game/ads/RewardedCoins.h"

#include <memory>

#include "adnet/Advertisements.h"
#include "engine/core/Random.h"
#include "engine/core/Saturating.h"
#include "engine/store/PlayerPrefs.h"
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

    const Vec3 p = screen.transform().position();
    Ref<Behaviour> self(&screen);
    for (int i = 0; i < burst.amount; ++i) {
        Ref<GameObject> coin = Instantiate(*burst.rewardprefab, p, Quat::identity(), burst.parent);
        // Drawn from its first frame where it springs from (the tween keeps its rectangle on it from then on),
        // and kept by the counter's anchor, so that on any screen it lands on the counter it flies to.
        if (auto rt = coin->GetComponent<RectTransform>()) {
            rt->rect.x = p.x - rt->rect.width / 2;
            rt->rect.y = p.y - rt->rect.height / 2;
            if (burst.destination)
                if (auto target = burst.destination->GetComponent<RectTransform>()) rt->anchor = target->anchor;
        }
        // The draws for one coin, in this order: S.x, S.y, then the two durations.
        const float sx = Random::Range(p.x - kScatter, p.x + kScatter);
        const float sy = Random::Range(p.y - kScatter, p.y + kScatter);
        const float out = Random::Range(kOutMin, kOutMax);
        const float home = Random::Range(kHomeMin, kHomeMax);
        // Where the destination is now; a later move of the counter does not change the flight.
        const Vec3 to = burst.destination ? burst.destination->transform.position() : Vec3{sx, sy, 0};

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
