#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/driver/Runner.h"

namespace drev::driver {

// What the bot's run came to, for the few lines it ends with.
struct AutoplayReport {
    std::vector<std::string> screens;  // the scenes passed through, in order
    int level = 0, mode = 0;           // the level played; 0 when none was reached
    std::string outcome;               // "won", "lost" or "not finished"
    int coins = 0;                     // earned in the level
    double playSeconds = 0;            // of game clock (unscaled)
    double wallSeconds = 0;            // that it took
    std::string store;                 // the store played on; empty for a fresh one of the run's own
};

// The built-in bot: plays through the game as a scenario of its own and ends by itself. `report`, when
// given, receives what the run came to.
int RunAutoplay(Session& session, const Vocabulary& vocabulary, std::ostream& errors, AutoplayReport* report = nullptr);

// Four lines for a newcomer: the screens passed, the level and its outcome with the coins this run earned, the
// store it played on, and the run's wall time against the play it covered.
std::string Summary(const AutoplayReport& report);

// The bot's route, in the scenario language: from the splash to a won level of mode 1.
const char* AutoplayRoute();

}  // namespace drev::driver
