#include "app/driver/Driver.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <string_view>

#include "app/driver/Autoplay.h"
#include "app/driver/Domains.h"
#include "app/driver/Runner.h"
#include "app/driver/Script.h"
#include "app/driver/Session.h"
#include "scenes/Catalog.h"

namespace drev::driver {

namespace {

constexpr const char* kUsage =
    "usage: drevmark --headless [--script FILE] [--autoplay] [--store FILE] [--fps N] [--seed N] [--log FILE]\n"
    "                           [--scene NAME] [--quiet]\n";

struct BadCommandLine {
    std::string reason;
};

template <class N>
N Number(std::string_view option, const char* text, N min) {
    N v{};
    std::string_view s(text);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < min)
        throw BadCommandLine{std::string(option) + " takes a whole number from " + std::to_string(min) + ", not '" +
                             std::string(s) + "'"};
    return v;
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) throw BadCommandLine{std::string(a) + " needs a value"};
            return argv[++i];
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--quiet") o.quiet = true;
        else if (a == "--script") o.script = value();
        else if (a == "--store") o.store = value();
        else if (a == "--fps") o.fps = Number<int>(a, value(), 1);
        else if (a == "--seed") o.seed = Number<std::uint32_t>(a, value(), 0);
        else if (a == "--log") o.log = value();
        else if (a == "--scene") o.scene = value();
        else throw BadCommandLine{"unknown option '" + std::string(a) + "'"};
    }
    return o;
}

}  // namespace

int Main(int argc, char** argv) {
    Options options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const BadCommandLine& e) {
        std::cerr << "drevmark: " << e.reason << "\n" << kUsage;
        return 2;
    }
    if (!options.headless) {
        // The desktop window is not part of this build yet: play headless instead.
        std::cout << "drevmark: no desktop window in this build; playing headless\n";
        options.headless = true;
        if (!options.script) options.autoplay = true;
    }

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
        std::cout << "Drevmark has no game scenes yet; this build holds " << catalog.Names().size()
                  << " test scenes: ";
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
    if (options.store.empty()) options.store = DefaultStorePath();

    Session session(catalog, options);
    UseOfflineFeed(session);
    session.Launch();
    if (RefusedForAnotherGame(session.engine(), std::cerr)) {
        Log::CloseFile();
        return kStoreInUseStatus;
    }
    int status = 0;
    if (script) {
        status = RunScript(*script, session, std::cerr);
    } else if (options.autoplay) {
        status = RunAutoplay(session, vocabulary, std::cerr);
    } else {
        while (session.Frame()) {
        }
    }
    Log::CloseFile();
    return status;
}

}  // namespace drev::driver
