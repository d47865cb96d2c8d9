#include "app/driver/Autoplay.h"

#include <ostream>

namespace drev::driver {

namespace {
// The bot's route through the game, in the scenario language, so that it stays readable and checked.
constexpr const char* kRoute = R"(# autoplay
frames 1
)";
}  // namespace

int RunAutoplay(Session& session, const Vocabulary& vocabulary, std::ostream& errors) {
    Script route;
    try {
        route = ParseScript(kRoute, "autoplay", vocabulary);
    } catch (const ScriptError& e) {
        errors << "autoplay:" << e.line << ": " << e.what() << "\n";
        return 2;
    }
    return RunScript(route, session, errors);
}

}  // namespace drev::driver
