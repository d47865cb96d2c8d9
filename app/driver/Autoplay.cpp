/*
 * Plays the game from a fixed scenario and reports how it went. RunAutoplay parses the route,
 * notes the scenes as they load, times the run on two clocks, and then has Conclude read the
 * level, outcome and coins from the live components. Summary turns the finished report into text.
 * The route is parsed against the vocabulary passed in, so a word missing there stops the bot
 * before it plays.
 */
#include "app/driver/Autoplay.h"

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string_view>
#include <variant>

#include "engine/core/Type.h"

namespace drev::driver {

namespace {
// The bot's route through the game, in the scenario language, so that it stays readable and checked.
constexpr const char* kRoute =
    R"(# autoplay: from the splash through consent, the main menu and the shop to a won level of mode 1.
# The consent panel is asked for again, so that the bot agrees to it whatever the store holds.
pref PolicyAgreed 0
until scene MainMenu within 4
# With consent from an earlier run a splash advert covers the menu; it closes by itself.
until tappable btnContinue within 6
tap btnContinue
until tappable btnPlay within 6
# The menu's promotions fetch from an address that refuses them; leaving before the refusals come would drop
# their log lines on a slow machine, so the bot waits for them.
until feed settled within 5
tap btnPlay
until scene CarShop within 1
# In the shop: pick the gun on show (the first) and go on; the level carries whatever guns are owned.
tap btnPick
until scene LevelSelection within 1
expect pref CarNumber1 1
tap btn1
tap btnLevel1
until scene LoadingScene within 1
until scene GamePlay within 7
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

namespace {

// A registered field of the first active component of that type, as the route's expectations read it.
template <class T>
T Read(Engine& engine, std::string_view type, std::string_view field, T otherwise) {
    // An unknown type or field, no active component, or a value held as another type than T all
    // end in `otherwise`. T therefore has to be the very type the Value holds, as int and bool are
    // here.
    const TypeInfo* t = TypeInfo::Find(type);
    const FieldInfo* f = t ? t->Field(field) : nullptr;
    Component* c = f ? engine.world().FirstOfType(*t) : nullptr;
    if (!c) return otherwise;
    const Value v = f->get(*c, 0);
    const T* held = std::get_if<T>(&v);
    return held ? *held : otherwise;
}

// Reads the world as the run left it, so a run that stopped before the level keeps the defaults:
// level 0, "not finished" and 0 coins.
void Conclude(Engine& engine, AutoplayReport& r) {
    const char* levels[] = {"curLevel", "curLevelm2", "curLevelm3"};
    // The first field above zero decides and ends the loop: curLevel 0 with curLevelm2 3 gives
    // level 3 of mode 2.
    for (int m = 0; m < 3 && !r.level; ++m)
        if (int level = Read(engine, "LevelManager", levels[m], 0); level > 0) {
            r.level = level;
            r.mode = m + 1;
        }
    // Completion is asked first, so it wins when both flags are set.
    r.outcome = Read(engine, "GameManager", "isCompleted", false) ? "won"
                : Read(engine, "GameManager", "isOver", false)    ? "lost"
                                                                  : "not finished";
    // What this run's level paid, not the balance, which an earlier run on the same store raised too.
    r.coins = Read(engine, "Score", "levelCoins", 0);
}

}  // namespace

// Returns 2 when the route does not parse, leaving `report` untouched; otherwise the status of
// RunScript, with the report filled in even for a failed run.
int RunAutoplay(Session& session, const Vocabulary& vocabulary, std::ostream& errors, AutoplayReport* report) {
    Script route;
    try {
        route = ParseScript(AutoplayRoute(), "autoplay", vocabulary);
    } catch (const ScriptError& e) {
        errors << "autoplay:" << e.line << ": " << e.what() << "\n";
        return 2;
    }
    AutoplayReport r;
    // The store's name is input from the caller. It is copied first because the whole report is
    // overwritten at the end.
    if (report) r.store = report->store;
    // The starting scene goes in before the callback is set, which reads back() and needs a
    // non-empty list.
    r.screens.push_back(session.engine().activeScene());
    session.OnSceneLoaded([&r](Engine& engine) {
        // Loading the scene already on top adds no entry, while coming back to an earlier one
        // does.
        if (r.screens.back() != engine.activeScene()) r.screens.push_back(engine.activeScene());
    });
    // The engine's clock may already have advanced, so the play time is a difference, not the
    // reading at the end.
    const double playStart = session.engine().unscaledTime();
    const auto wallStart = std::chrono::steady_clock::now();
    int status = RunScript(route, session, errors);
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    r.playSeconds = session.engine().unscaledTime() - playStart;
    // Has to come before the report is moved out to the caller.
    Conclude(session.engine(), r);
    if (report) *report = std::move(r);
    return status;
}

std::string Summary(const AutoplayReport& r) {
    std::string s = "Autoplay: " + std::to_string(r.screens.size()) + (r.screens.size() == 1 ? " screen" : " screens") +
                    " passed (";
    for (std::size_t i = 0; i < r.screens.size(); ++i) s += (i ? ", " : "") + r.screens[i];
    s += ")\n";
    if (r.level > 0)
        s += "Level " + std::to_string(r.level) + " of mode " + std::to_string(r.mode) + ": " + r.outcome + ", " +
             std::to_string(r.coins) + (r.coins == 1 ? " coin" : " coins") + " earned\n";
    else s += "No level reached\n";
    s += r.store.empty() ? "Played on a fresh store of its own, removed at the end (--store FILE keeps one)\n"
                         : "Played on the store " + r.store + "\n";
    char line[160];
    // The guard avoids a division by zero. Below 10 the factor keeps one decimal: 12 s of play in
    // 5 s prints 2.4x, and 30 s in 2 s prints 15x.
    const double speed = r.wallSeconds > 0 ? r.playSeconds / r.wallSeconds : 0;
    if (speed >= 1)
        std::snprintf(line, sizeof line, "%.1f s of play in %.2f s of wall time: %.*fx faster than real time\n",
                      r.playSeconds, r.wallSeconds, speed < 10 ? 1 : 0, speed);
    else
        std::snprintf(line, sizeof line, "%.1f s of play in %.2f s of wall time: slower than real time\n",
                      r.playSeconds, r.wallSeconds);
    return s + line;
}

}  // namespace drev::driver
