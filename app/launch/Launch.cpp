/*
 * Picks the default store path from the environment alone, with no engine needed, while the feed
 * address and the lock check work on an engine already built.
 */
#include "app/launch/Launch.h"

#include <cstdlib>
#include <system_error>

#include "engine/store/Store.h"
#include "game/promo/PromoFeed.h"

namespace drev::launch {

void UseFeedUrl(Engine& engine, const std::string& address) { game::PromoFeed::UseFeed(engine.world(), address); }

std::filesystem::path DefaultStorePath() {
    namespace fs = std::filesystem;
    fs::path base;
    // A variable set but empty counts as unset; with only HOME=/home/ann the result is
    // /home/ann/.local/share/drevmark/store.db.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = fs::path(home) / ".local" / "share";
    else base = fs::temp_directory_path();
    fs::path dir = base / "drevmark";
    // Passing this keeps a filesystem failure from throwing, so the path is still returned.
    std::error_code ec;
    fs::create_directories(dir, ec);  // a folder that cannot be made shows up as the store's own log line
    return dir / "store.db";
}

bool RefusedForAnotherGame(Engine& engine, std::ostream& err) {
    if (!engine.store().LockedByAnother()) return false;
    err << "drevmark: another Drevmark is already running on " << engine.store().Path().string() << "\n";
    return true;
}

}  // namespace drev::launch
