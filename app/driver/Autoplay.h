#pragma once

#include <iosfwd>

#include "app/driver/Runner.h"

namespace drev::driver {

// The built-in bot: plays through the game as a scenario of its own and ends by itself.
int RunAutoplay(Session& session, const Vocabulary& vocabulary, std::ostream& errors);

}  // namespace drev::driver
