#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/window/InputMap.h"
#include "engine/core/World.h"
#include "gpu/Renderer.h"

namespace drev::window {

// The shell draws with the GPU module.
using gpu::GlApi;
using gpu::PointerView;
using gpu::Renderer;
using gpu::RenderTarget;

struct WindowOptions {
    int width = 1280, height = 720;
    bool vsync = true;
    std::filesystem::path fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Draw at this size whatever the window's (screenshots); 0: follow the window.
    int fixedWidth = 0, fixedHeight = 0;
    GlApi api = GlApi::Core;  // OpenGL ES 3.0 as on the phone, or the desktop's 3.3 core
};

// A resizable SDL window with an OpenGL 3.3 core or ES 3.0 context, the renderer, and the target each frame
// is drawn into before it reaches the screen.
class Window {
public:
    // Empty, with the reason, when there is no display or no such context.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;

    // Draws the world's models and shows them.
    void Present(World& world, const PointerView& pointer = {});
    // The last frame drawn as a PNG file; false when it cannot be written.
    bool SaveScreenshot(const std::filesystem::path& file) const;
    // Destroys the GL context and makes a new one, as Android does when the app leaves the screen and comes
    // back; the renderer and the target rebuild what they held when the next frame is drawn. False, with the
    // reason, when no new context can be had.
    bool RecreateContext(std::string& error);
    // The phone lost the context while the app was away and SDL made a new one on the resume
    // (SDL_RENDER_DEVICE_RESET): the window takes it (or makes one) and every GPU object is made again, through
    // the same path as a lost context. False, with the reason, when no context can be had.
    bool AdoptResetContext(std::string& error);

    SDL_Window* sdl() const { return window_; }
    Renderer& renderer() { return *renderer_; }
    const RenderTarget& target() const { return *target_; }
    void windowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }
    // The size the frame is drawn at, in pixels: the fixed one of a screenshot, else the drawable's.
    void screenSize(int& w, int& h) const;
    // Puts the drawn size on the world's screen (the interface lays out on it) and on the pointer's mapping.
    void FollowScreen(World& world, InputMapper* mapper = nullptr) const;

private:
    Window() = default;
    bool createContext(std::string& error);
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<RenderTarget> target_ = std::make_unique<RenderTarget>();  // goes before the context
};

}  // namespace drev::window
