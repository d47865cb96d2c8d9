#pragma once

#include <iosfwd>

#include "app/driver/Runner.h"

namespace drev::driver {

// The built-in bot: plays through the game as a scenario of its own and ends by itself.
int RunAutoplay(Session& session, const Vocabulary& vocabulary, std::ostream& errors);

// The bot's route, in the scenario language: from the splash to a won level of mode 1.
const char* AutoplayRoute();

}  // namespace drev::driver
