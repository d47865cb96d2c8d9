#pragma once

#include <iosfwd>

#include "app/driver/Runner.h"

namespace drev::driver {

// The built-in bot: plays through the game as a scenario of its own and ends by itself.
int RunAutoplay(Session& session, const Vocabulary& vocabulary, std::ostream& errors);

// The kit steps of the scenario language (none until the kit is in the build).
decltype(Vocabulary::checkKit) KitStepCheck();
KitStepRunner KitStepRunnerFor();

}  // namespace drev::driver
