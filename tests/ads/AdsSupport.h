#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adnet/AdNetwork.h"
#include "adnet/Advertisements.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "scenes/Catalog.h"
#include "tests/support/ScriptedNetwork.h"

namespace drev::game::testing {

using drev::testing::ScriptedNetwork;

// The game's scenes on a memory store, at 60 frames a second, with the scripted network behind the
// mediation and a fixed seed.
class GameFixture {
public:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr std::uint32_t kSeed = 4242;

    GameFixture() {
        scenes::AddGameScenes(catalog);
        scenes::RegisterGameTypes();
    }
    void Launch(PlatformKind platform = PlatformKind::Desktop, std::filesystem::path store = {}) {
        engine.reset();
        Log::SetEcho(false);
        Log::Clear();
        EngineOptions o;
        o.scenes = &catalog;
        o.seed = kSeed;
        o.platform = platform;
        o.storePath = std::move(store);
        engine = std::make_unique<Engine>(std::move(o));
        network = std::make_shared<ScriptedNetwork>();
        auto& ads = adnet::Advertisements::Instance();
        ads.UseNetworks(network, network);
        ads.Initialize();
    }
    // Boots straight into `scene` and runs its first frame.
    void Boot(const std::string& scene) {
        engine->Boot(scene);
        engine->Frame(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    // The video ends as the network reports it; the mediation hands it on in its next frame.
    void EndVideo(bool completed) {
        auto video = network->video;
        ASSERT_TRUE(video) << "no rewarded video was shown";
        video(completed, "scripted");
        Frames(1);
    }

    SceneCatalog catalog;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<ScriptedNetwork> network;
};

}  // namespace drev::game::testing
