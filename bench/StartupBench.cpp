// Start-up of a headless run: from the process's start to the main menu's first frame (a scenario that only
// loads the menu), beside starting a process that does nothing and beside the same run by the window's
// program (which also links SDL, OpenGL and FreeType), timed in turn in the same run.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Support.h"

extern char** environ;

namespace drev::bench {
namespace {

// Runs the program to its end; false when it could not start or did not exit 0.
bool RunToEnd(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartupHeadlessToMenu(benchmark::State& state) {
    ScratchFile store("startup");
    const std::string script = store.path().string() + ".scen";
    std::ofstream(script) << "load MainMenu\n";
    const std::vector<std::string> game{DREV_GAME,  "--headless", "--quiet", "--store", store.path().string(),
                                        "--script", script};
    std::vector<std::string> window = game;
    window[0] = (std::filesystem::path(DREV_GAME).parent_path() / "drevmark-window").string();
    const std::vector<std::string> nothing{"/bin/true"};
    double gameNs = 0, nothingNs = 0, windowNs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        if (!RunToEnd(game)) {
            state.SkipWithError("the headless run failed");
            break;
        }
        const double ns = NsSince(start);
        state.SetIterationTime(ns * 1e-9);
        gameNs += ns;
        start = Clock::now();
        RunToEnd(nothing);
        nothingNs += NsSince(start);
        start = Clock::now();
        RunToEnd(window);
        windowNs += NsSince(start);
    }
    std::remove(script.c_str());
    const auto n = static_cast<double>(state.iterations());
    if (n > 0 && nothingNs > 0 && windowNs > 0) {
        state.counters["vs_true"] = gameNs / nothingNs;
        state.counters["vs_window_program"] = gameNs / windowNs;
    }
}
BENCHMARK(BM_StartupHeadlessToMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace drev::bench
