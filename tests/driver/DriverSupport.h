#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "app/driver/Domains.h"
#include "app/driver/Runner.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "scenes/Catalog.h"

namespace drev::driver {

// The driver's session on a catalog of scenes, with the whole language, and scripts run against it.
class DriverFixture {
protected:
    // The catalog: the test scenes, with the game's own before them when `gameScenes` is set.
    void Prepare(bool gameScenes) {
        Log::SetEcho(false);
        Log::Clear();
        catalog = SceneCatalog{};
        if (gameScenes) scenes::AddGameScenes(catalog);
        scenes::AddTestbedScenes(catalog);
        RegisterEngineTypes();
        scenes::RegisterGameTypes();
        vocabulary = Vocabulary{};
        vocabulary.scenes = catalog.Names();
        AddDomainSteps(vocabulary);
    }
    // A fresh game in `scene` (the first one when empty), on a memory store unless `store` names a file.
    void Launch(std::string scene = {}, std::filesystem::path store = {}) {
        session.reset();
        Log::Clear();
        Options o;
        o.store = std::move(store);
        if (!scene.empty()) o.scene = std::move(scene);
        session = std::make_unique<Session>(catalog, o);
        session->Launch();
    }
    // The exit status, and what the run wrote as its failure.
    std::pair<int, std::string> Play(const std::string& text) {
        std::ostringstream errors;
        int status = RunScript(ParseScript(text, "t.scen", vocabulary), *session, errors);
        return {status, errors.str()};
    }

    SceneCatalog catalog;
    Vocabulary vocabulary;
    std::unique_ptr<Session> session;
};

}  // namespace drev::driver
