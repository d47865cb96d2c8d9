#pragma once

#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "gpu/Font.h"
#include "gpu/GlObjects.h"
#include "gpu/InterfacePass.h"
#include "gpu/OverdrawCounter.h"
#include "gpu/RenderStats.h"
#include "gpu/RenderTarget.h"  // the target a shell draws the renderer's frames into comes with it
#include "gpu/TextureCache.h"
#include "gpu/WorldPass.h"

namespace drev::gpu {

// Draws the scene's models: the 3D world from its shapes through the main camera (WorldPass), the kit's
// crosshair, then every canvas by drawing order (InterfacePass, with the sprites and pictures of a
// TextureCache). Needs a current GL context for its whole life; when the context is lost (Android takes it
// away when the app leaves the screen), ContextLost() and the next frame rebuilds every GPU object from the
// renderer's own data in the context current then.
//
// The interface is gathered before anything is drawn, so that a veil (a plain image over the whole target,
// like the dimmer behind a briefing) is not blended over every pixel but folded into the colours of what
// lies under it: exact, as blending is linear.
class Renderer {
public:
    explicit Renderer(std::filesystem::path fontPath, GlApi api = GlApi::Core, FileReader readFile = ReadPlainFile);
    ~Renderer();
    Renderer(const Renderer&) = delete;

    // Shaders, meshes and the font; false with the reason when the context cannot run them.
    bool Init(std::string& error);
    // The context went with every GPU object in it: they are forgotten without a call to GL (their names mean
    // nothing in the next context), and made again when the next frame is drawn.
    void ContextLost();
    // Low memory: frees the sprites', pictures', previews' and materials' textures; each is made again when
    // next drawn.
    void DropRebuildable();
    // Draws into the bound framebuffer of width × height pixels.
    void Draw(World& world, int width, int height, const PointerView& pointer = {});

    using Stats = RenderStats;
    const Stats& stats() const { return stats_; }

    // For measuring, never in play: draws the world pass of `world` once more at width × height into a target
    // of its own and counts the samples it drew (OverdrawCounter). The bound framebuffer, the viewport and
    // the last frame's stats stay as they were. False, with nothing counted, when the context cannot count.
    bool CountOverdraw(World& world, int width, int height, Overdraw& out);

private:
    // Programs, meshes, buffers and the white and glyph textures in the current context; sprites and
    // pictures follow as they are drawn.
    bool buildGpu(std::string& error);
    void deleteGpu();
    // Draws the world, if not yet, and the gathered interface.
    void submit();

    std::filesystem::path fontPath_;
    FileReader readFile_;
    GlApi api_;
    bool gpuReady_ = false;
    bool gpuFailed_ = false;  // a rebuild failed: said once, then frames are skipped
    Stats stats_;
    WorldPass world_{stats_};
    TextureCache textures_{world_, stats_};
    InterfacePass interface_{textures_, stats_};
    OverdrawCounter overdraw_;
    World* frameWorld_ = nullptr;  // while a frame is drawn
    bool worldDrawn_ = false;
    int width_ = 0, height_ = 0;
};

}  // namespace drev::gpu
