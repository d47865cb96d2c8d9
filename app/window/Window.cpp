#include "app/window/Window.h"

#include <stb_image_write.h>

#include <iostream>
#include <new>
#include <string_view>

#include "app/window/GameFiles.h"
#include "app/window/Phone.h"
#include "engine/core/World.h"

namespace drev::window {

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    // Touches arrive as fingers only: SDL's mouse made from them would press everything twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
#ifdef __ANDROID__
    constexpr bool phone = true;
    for (const Hint& h : kPhoneHints) SDL_SetHint(h.name, h.value);
#else
    constexpr bool phone = false;
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // Before the window: SDL picks the GL library (GLX or EGL) for the kind of context when it is made.
    const bool es = options.api == GlApi::Es;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // SDL's defaults (3-3-2 bits, 16 of depth) let a phone pick a 565 surface that bands every gradient. No
    // alpha: on a phone it would blend the game with what lies behind the activity.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, kColourBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, kColourBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, kColourBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
    std::unique_ptr<Window> w(new Window);
    w->options_ = options;
    w->window_ = SDL_CreateWindow("Drevmark", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, WindowFlags(phone));
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    if (!w->createContext(error)) return nullptr;
    w->renderer_ = std::make_unique<Renderer>(options.fontPath, options.api, ReadGameFile);
    if (!w->renderer_->Init(error)) return nullptr;
    return w;
}

bool Window::createContext(std::string& error) {
    const bool es = options_.api == GlApi::Es;
    const char* kind = es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("no ") + kind + " context: " + SDL_GetError();
        return false;
    }
    // A driver may hand out another kind than asked for; drawing in it would hide calls the other lacks.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || std::string_view(version).starts_with("OpenGL ES") != es) {
        error = std::string("no ") + kind + " context: got " + (version ? version : "none");
        return false;
    }
    SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
    return true;
}

bool Window::RecreateContext(std::string& error) {
    // The old context takes every GPU object with it; nothing is deleted by name, as on the phone, where
    // they are gone before the app hears of it.
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    renderer_->ContextLost();
    target_->ContextLost();
    return createContext(error);
}

bool Window::AdoptResetContext(std::string& error) {
    // Whatever our handle named went with the old context; SDL's new one is current on this thread.
    context_ = SDL_GL_GetCurrentContext();
    renderer_->ContextLost();
    target_->ContextLost();
    if (context_) return true;
    return createContext(error);
}

Window::~Window() {
    renderer_.reset();
    target_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::screenSize(int& w, int& h) const {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    w = options_.fixedWidth > 0 ? options_.fixedWidth : dw;
    h = options_.fixedHeight > 0 ? options_.fixedHeight : dh;
}

void Window::FollowScreen(World& world, InputMapper* mapper) const {
    int w = 0, h = 0;
    screenSize(w, h);
    if (w <= 0 || h <= 0) return;  // a minimised window keeps the last layout
    world.screen().width = w;
    world.screen().height = h;
    if (mapper) {
        mapper->screenWidth = w;
        mapper->screenHeight = h;
        windowSize(mapper->windowWidth, mapper->windowHeight);
    }
}

void Window::Present(World& world, const PointerView& pointer) {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    int w = 0, h = 0;
    screenSize(w, h);
    target_->Resize(w, h);
    target_->Bind();
    renderer_->Draw(world, target_->width(), target_->height(), pointer);
    target_->BlitToWindow(dw, dh);
    SDL_GL_SwapWindow(window_);
}

bool Window::SaveScreenshot(const std::filesystem::path& file) const {
    if (target_->width() <= 0) return false;
    try {
        auto pixels = target_->ReadPixels();
        return stbi_write_png(file.c_str(), target_->width(), target_->height(), 4, pixels.data(),
                              target_->width() * 4) != 0;
    } catch (const std::bad_alloc&) {
        // The picture is read back whole into memory; a process held to less says so rather than aborting.
        std::cerr << "drevmark: not enough memory to read back a " << target_->width() << "x" << target_->height()
                  << " picture\n";
        return false;
    }
}

}  // namespace drev::window
