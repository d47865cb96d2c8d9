#include "app/driver/Autoplay.h"

#include <ostream>

namespace drev::driver {

namespace {
// The bot's route through the game, in the scenario language, so that it stays readable and checked.
constexpr const char* kRoute = R"(# autoplay: from the splash through consent, the main menu and the shop to a won level of mode 1.
# The consent panel is asked for again, so that the bot agrees to it whatever the store holds.
pref PolicyAgreed 0
until scene MainMenu within 4
frames 1
# With consent from an earlier run a splash advert covers the menu; it closes by itself.
until tappable btnContinue within 6
tap btnContinue
until tappable btnPlay within 6
# The menu's promotions fetch from an address that refuses them; leaving before the refusals come would drop
# their log lines on a slow machine, so the bot waits for them.
until feed settled within 5
tap btnPlay
until scene CarShop within 1
frames 1
# In the shop: pick the gun on show (the first) and go on; the level carries whatever guns are owned.
tap btnPick
until scene LevelSelection within 1
frames 1
expect pref CarNumber1 1
tap btn1
tap btnLevel1
until scene LoadingScene within 1
until scene GamePlay within 7
frames 1
expect LevelManager.curLevel 1
tap btnCloseBriefing
# The level's one enemy falls; the counter ends the level three seconds later.
kit kill all
until GameManager.isCompleted true within 5
expect object pnLevelComplete active
expect pref levelUnlock 2
frames 1
)";
}  // namespace

const char* AutoplayRoute() { return kRoute; }

int RunAutoplay(Session& session, const Vocabulary& vocabulary, std::ostream& errors) {
    Script route;
    try {
        route = ParseScript(AutoplayRoute(), "autoplay", vocabulary);
    } catch (const ScriptError& e) {
        errors << "autoplay:" << e.line << ": " << e.what() << "\n";
        return 2;
    }
    return RunScript(route, session, errors);
}

}  // namespace drev::driver
