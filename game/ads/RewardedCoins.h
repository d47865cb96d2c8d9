#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "tween/Tween.h"

namespace drev::game {

// The rewarded-coins flow that the main menu, the selection screen and the shop each carry. The screen
// keeps its own members (rewardprefab, destination, parent, amount, Coins, RewardedCoinsButton) and its own
// EarnCoins, CompleteMethod and animate; this holds the steps they share and the coins in flight.
class RewardedCoins {
public:
    static constexpr const char* kCoinsKey = "Coins";
    static constexpr float kScatter = 600;                  // the scatter point lies within this of the screen's object
    static constexpr float kOutMin = 0.3f, kOutMax = 0.6f;  // step 1: out to the scatter point
    static constexpr float kHomeMin = 0.25f, kHomeMax = 0.5f;  // step 2: on to the destination

    // What one burst is made of, as the screen's scene set it.
    struct Burst {
        Ref<GameObject> rewardprefab, destination, parent;
        int amount = 0;
        Ref<GameObject> button;  // where the coins spring from, when it is there; else the screen's object
    };

    RewardedCoins() = default;
    // A copied screen starts with no coins in flight.
    RewardedCoins(const RewardedCoins&) {}
    RewardedCoins& operator=(const RewardedCoins&) = delete;

    // Each frame: shows the button once a rewarded video is ready; nothing hides it again.
    static void ShowButtonWhenReady(const Ref<GameObject>& button);

    // EarnCoins after the screen's click: without consent nothing happens (no video, no message); otherwise
    // the mediation shows a video and `complete` (the screen's CompleteMethod) hears how it ended, once,
    // however often the network reports it, and only while `screen` is there.
    static void RequestVideo(Behaviour& screen, std::function<void(bool, std::string)> complete);

    // animate: `amount` coins spring from the screen's object, scatter and fly to the destination as it is
    // now; each one that lands is destroyed and then `landed` runs (the screen's sound and payment). Points
    // are reference pixels: a coin is drawn where its transform is (its rectangle centred there).
    void Animate(Behaviour& screen, const Burst& burst, std::function<void()> landed);

    // Coins launched and not yet landed.
    int inFlight() const { return static_cast<int>(flying_.size()); }
    // Each coin in flight with its sequence, in launch order.
    struct Flight {
        Ref<GameObject> coin;
        tween::Sequence sequence;
    };
    std::vector<Flight> flights() const;
    // When the screen goes: stops the coins still flying and says how many they were.
    int TakeInFlight();
    // The screen's OnDestroy: the coins still flying are paid into `coins` and stored at once, in a commit
    // of their own (the player has watched the video; the screen may be going because the game is).
    void PayInFlight(int& coins);

    // The landing payment: `coins` (the screen's working copy) + n, held at the integer's limits, stored
    // under "Coins" at once.
    static void Pay(int& coins, int n);

private:
    struct Flying {
        Ref<GameObject> coin;
        tween::Sequence sequence;
        std::uint64_t id;
    };
    void Land(std::uint64_t id);

    std::vector<Flying> flying_;
    std::uint64_t nextId_ = 0;
};

}  // namespace drev::game
