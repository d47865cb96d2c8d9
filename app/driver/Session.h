#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"

namespace drev::driver {

struct Options {
    std::optional<std::string> script;
    bool autoplay = false;
    std::filesystem::path store;
    std::chrono::milliseconds storeOpenPatience = StoreOptions{}.openPatience;  // for a store held at launch
    int fps = 60;
    std::optional<std::uint32_t> seed;
    std::optional<std::string> log;
    std::optional<std::string> scene;
    bool quiet = false;
    std::optional<std::string> feedUrl;  // where every scene's promotions fetch their feed
    Screen screen;                       // the size (--size) and safe area (--safe-area) the interface lays out on
};

// The game as the driver runs it: one engine at a time on the same store, fixed frame steps, keys that go
// down in the next frame, and the cursors that `expect log` and `expect sound` move along.
class Session {
public:
    Session(const SceneCatalog& scenes, Options options);
    ~Session();
    Session(const Session&) = delete;

    // Starts the game in its first scene (or the chosen one) and runs that scene's first frame.
    void Launch();
    // Quits (the store flushed) and launches anew on the same store: only the store carries over.
    void Restart();
    // One frame; false once the game has quit (no frame runs then). While a download is in flight, frames keep
    // to the clock (one frame step of real time each) instead of running ahead of it.
    bool Frame();

    // State a feature's steps keep for the whole session, across restarts (a feed server), made on first use.
    template <class T>
    T& Feature() {
        auto& slot = features_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>(*this);
        return *static_cast<T*>(slot.get());
    }
    // Runs after every scene the game loads from now on is built and woken, before its creates.
    void OnSceneLoaded(std::function<void(Engine&)> hook) { sceneHooks_.push_back(std::move(hook)); }

    void PressKey(const std::string& key) { keys_.push_back(key); }
    // Called with every engine the session launches, before its first frame (the window attaches its draw).
    void OnLaunch(std::function<void(Engine&)> hook) { onLaunch_ = std::move(hook); }

    Engine& engine() { return *engine_; }
    const Options& options() const { return options_; }
    double frameSeconds() const { return 1.0 / options_.fps; }
    // The game asked to quit during a frame that has ended.
    bool quit() const { return quit_; }

    std::size_t logCursor = 0;    // log lines numbered below it (Log::Written) are behind the last `expect log` match
    std::size_t soundCursor = 0;  // the same for clips started
    std::size_t javaCursor = 0;   // the same for calls over the Java bridge

private:
    const SceneCatalog& scenes_;
    Options options_;
    std::map<std::type_index, std::shared_ptr<void>> features_;  // outlive the engine
    std::vector<std::function<void(Engine&)>> sceneHooks_;
    std::unique_ptr<Engine> engine_;
    std::chrono::steady_clock::time_point lastFrame_{};
    std::vector<std::string> keys_;
    std::function<void(Engine&)> onLaunch_;
    bool quit_ = false;
};

// Points every promotion of the engine's world at the feed address (the --feed-url of either front end).
void UseFeedUrl(Engine& engine, const std::string& address);

// Where the player's store lives when no --store is given.
std::filesystem::path DefaultStorePath();

// The exit status of a game refused because another Drevmark process holds its store.
constexpr int kStoreInUseStatus = 3;
// True, having said so on `err`, when another Drevmark holds the engine's store: the front end then exits
// with kStoreInUseStatus rather than play a run that saves nothing.
bool RefusedForAnotherGame(Engine& engine, std::ostream& err);

}  // namespace drev::driver
