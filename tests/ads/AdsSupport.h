#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adnet/AdNetwork.h"
#include "adnet/Advertisements.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "scenes/Catalog.h"
#include "tests/support/GameScenes.h"
#include "tests/support/ScriptedNetwork.h"

namespace drev::game::testing {

using drev::testing::ScriptedNetwork;

// The game's scenes on a memory store, at 60 frames a second, with the scripted network behind the
// mediation and a fixed seed.
class GameFixture : public drev::testing::GameScenesFixture {
public:
    static constexpr std::uint32_t kSeed = 4242;

    void Launch(PlatformKind platform = PlatformKind::Desktop, std::filesystem::path store = {}) {
        EngineOptions o;
        o.seed = kSeed;
        o.platform = platform;
        o.storePath = std::move(store);
        Fresh(std::move(o));
        network = std::make_shared<ScriptedNetwork>();
        auto& ads = adnet::Advertisements::Instance();
        ads.UseNetworks(network, network);
        ads.Initialize();
    }
    // The video ends as the network reports it; the mediation hands it on in its next frame.
    void EndVideo(bool completed) {
        auto video = network->video;
        ASSERT_TRUE(video) << "no rewarded video was shown";
        video(completed, "scripted");
        Frames(1);
    }

    std::shared_ptr<ScriptedNetwork> network;
};

}  // namespace drev::game::testing
