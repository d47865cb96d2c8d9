#pragma once

#include <cstdint>
#include <string>

#include "app/window/Window.h"
#include "engine/core/Screen.h"
#include "engine/loop/Engine.h"

namespace drev::web {

// The page around the game: what it shows of the game to its own script (window.drev), the store's copy in
// IndexedDB, and the page's life cycle as the app's.
class Page {
public:
    // Listens to the page: a hidden tab sends the app to the background, a shown one brings it back, leaving
    // the page saves; a lost WebGL context is made again through the renderer's context-loss path.
    explicit Page(window::Window& window);
    ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // After each frame: the page's view of the game, and the store's file copied to IndexedDB when a save
    // reached it since the last copy.
    void AfterFrame(Engine& engine);
    // The safe area the page's insets leave (cut-outs, rounded corners), in drawn pixels.
    static Insets SafeArea();
    // The scenario run in the page ended with this status and output.
    static void ScenarioDone(int status, const std::string& output);
    // Copies the store's file to IndexedDB now.
    static void Persist();

private:
    window::Window& window_;
    std::uint64_t persistedSaves_ = 0;
    int frames_ = 0;
    bool restored_ = false;
};

}  // namespace drev::web
