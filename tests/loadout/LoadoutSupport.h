/*
 * Gives the loadout tests one fixture that ends the engine after a test and searches the log and
 * the started clips for exact matches.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/store/PlayerPrefs.h"
#include "scenes/Catalog.h"
#include "tests/support/GameScenes.h"

namespace drev::game::testing {

// The game's scenes, with the log and sound questions the loadout's tests ask.
class LoadoutFixture : public ::testing::Test, public drev::testing::GameScenesFixture {
protected:
    // GoogleTest calls this before destroying the fixture, so the engine ends while the Refs held
    // by derived fixtures still exist.
    void TearDown() override { engine.reset(); }

    bool Logged(const std::string& line) const {
        auto& lines = Log::Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    int CountLogged(const std::string& line) const {
        auto& lines = Log::Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // Looks at clips started earlier too, so repeated cases must reset the audio state between
    // them.
    bool SoundStarted(const std::string& clip) const {
        auto& started = engine->audio().started();
        return std::find(started.begin(), started.end(), clip) != started.end();
    }
};

}  // namespace drev::game::testing
