#include "app/driver/Driver.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/driver/Autoplay.h"
#include "app/driver/Buttons.h"
#include "app/driver/Domains.h"
#include "app/driver/LayoutCheck.h"
#include "app/driver/Runner.h"
#include "app/driver/Script.h"
#include "app/driver/Session.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "scenes/Catalog.h"

namespace drev::driver {

namespace {

// A store of the run's own in a new temporary folder, removed when the run ends. The bot agrees to the privacy
// policy and gives consent as it plays: that must never land in the player's own store.
class FreshStore {
public:
    FreshStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "drevmark-autoplay-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder_ = pattern;
    }
    ~FreshStore() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;
    bool made() const { return !folder_.empty(); }
    std::filesystem::path file() const { return folder_ / "store.db"; }

private:
    std::filesystem::path folder_;
};

// Closes the --log file when the run is over: made before the session, it goes after it, so the lines of
// the session's end (a store closing with unsaved changes) reach the file too.
struct LogFileClosing {
    LogFileClosing() = default;
    ~LogFileClosing() { Log::CloseFile(); }
    LogFileClosing(const LogFileClosing&) = delete;
    LogFileClosing& operator=(const LogFileClosing&) = delete;
};

}  // namespace

int Main(int argc, char** argv, const WindowFrontEnd& window) {
    const CommandLine line = ParseCommandLine(argc, argv);
    // Comes before the switch because a line that failed to parse still carries the default mode,
    // Window.
    if (!line.error.empty()) {
        std::cerr << "drevmark: " << line.error << "\n(drevmark --help lists the options)\n";
        return 2;
    }
    switch (line.mode) {
        case Mode::Help: std::cout << Usage(); return 0;
        case Mode::Version: std::cout << VersionLine(); return 0;
        case Mode::ListButtons: {
            SceneCatalog catalog;
            scenes::AddGameScenes(catalog);
            scenes::AddTestbedScenes(catalog);
            RegisterEngineTypes();
            scenes::RegisterGameTypes();
            Log::SetEcho(false);  // the scenes' own lines are no part of the table
            WriteButtonTable(CollectButtons(catalog), std::cout);
            return 0;
        }
        case Mode::CheckLayout: {
            // The layout check covers the game's scenes; the testbed scenes are not added here.
            SceneCatalog catalog;
            scenes::AddGameScenes(catalog);
            RegisterEngineTypes();
            scenes::RegisterGameTypes();
            return RunLayoutCheck(catalog, line.run, std::cout);
        }
        case Mode::Headless: return RunHeadless(line.run);
        case Mode::Window:
        case Mode::Screenshot: return window(line);
    }
    return 2;
}

int RunHeadless(Options options) {
    SceneCatalog catalog;
    scenes::AddGameScenes(catalog);
    const bool hasGameScenes = !catalog.empty();
    scenes::AddTestbedScenes(catalog);
    RegisterEngineTypes();
    scenes::RegisterGameTypes();

    Vocabulary vocabulary;
    vocabulary.scenes = catalog.Names();
    AddDomainSteps(vocabulary);
    if (options.scene && !catalog.Find(*options.scene)) {
        std::cerr << "drevmark: unknown scene '" << *options.scene << "'\n";
        return 2;
    }

    std::optional<Script> script;
    if (options.script) {
        try {
            script = LoadScript(*options.script, vocabulary);
        } catch (const ScriptError& e) {
            std::cerr << *options.script << ":" << e.line << ": " << e.what() << "\n";
            return 2;
        }
    } else if (!hasGameScenes) {
        // Nothing to play or to test against yet.
        std::cout << "Drevmark has no game scenes yet; this build holds " << catalog.Names().size() << " test scenes: ";
        auto names = catalog.Names();
        for (std::size_t i = 0; i < names.size(); ++i) std::cout << (i ? ", " : "") << names[i];
        std::cout << "\n";
        return 0;
    }

    Log::SetEcho(!options.quiet);
    if (options.log && !Log::SetFile(*options.log)) {
        std::cerr << "drevmark: cannot write the log to '" << *options.log << "'\n";
        return 2;
    }
    const LogFileClosing closing;
    std::optional<FreshStore> fresh;
    const bool freshStore = options.autoplay && !script && options.store.empty();
    if (freshStore) {
        fresh.emplace();
        if (!fresh->made()) {
            std::cerr << "drevmark: cannot make a temporary folder for autoplay's store (give one with --store)\n";
            return 2;
        }
        options.store = fresh->file();
    }
    if (options.store.empty()) options.store = DefaultStorePath();

    Session session(catalog, options);
    // Headless runs never reach out on their own: without --feed-url the promotions meet a refusing port.
    if (!options.feedUrl) UseOfflineFeed(session);
    session.Launch();
    if (RefusedForAnotherGame(session.engine(), std::cerr)) return kStoreInUseStatus;
    int status = 0;
    if (script) {
        status = RunScript(*script, session, std::cerr);
    } else if (options.autoplay) {
        AutoplayReport report;
        report.store = freshStore ? std::string() : options.store.string();
        status = RunAutoplay(session, vocabulary, std::cerr, &report);
        // Standard output, not the game log: the log stays the same from run to run.
        if (!options.quiet) std::cout << Summary(report) << std::flush;
    } else {
        while (session.Frame()) {
        }
    }
    return status;
}

}  // namespace drev::driver
