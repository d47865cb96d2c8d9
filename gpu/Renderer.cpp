/*
 * Drives a frame from the gathered interface to the finished picture, and keeps the GPU objects in
 * step with the context. Draw gathers the interface, then submit folds its veils, draws the world
 * in colours that already hold them and puts the interface on top. The same submit runs in
 * mid-frame when the font atlas must be cleared, so frameWorld_ and worldDrawn_ tell it whether a
 * frame is open and its world already drawn. Init comes first: it alone loads the font and sets
 * that hook.
 */
#include "gpu/Renderer.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "gpu/Veil.h"

namespace drev::gpu {

Renderer::Renderer(std::filesystem::path fontPath, GlApi api, FileReader readFile)
    : fontPath_(std::move(fontPath)), readFile_(std::move(readFile)), api_(api) {}

Renderer::~Renderer() { deleteGpu(); }

bool Renderer::Init(std::string& error) {
    if (!buildGpu(error)) return false;
    std::string fontError;
    if (!interface_.LoadFont(fontPath_, fontError, readFile_)) Log::Write("Texts are not drawn: " + fontError);
    // The atlas is about to be cleared: what was laid out from it is drawn now.
    interface_.font().beforeReset = [this] {
        // Outside Draw no frame is open, so there is nothing to save. Within one, submit also
        // draws the world, after which a later veil can no longer be folded into its colours and
        // has to be blended.
        if (!frameWorld_) return;
        submit();
        interface_.BlendVeilsFromNow();
    };
    return true;
}

bool Renderer::buildGpu(std::string& error) {
    if (!world_.Build(api_, error) || !interface_.Build(api_, error)) return false;
    textures_.Build();
    gpuReady_ = true;
    return true;
}

void Renderer::deleteGpu() {
    world_.Delete();
    textures_.Delete();
    interface_.Delete();
    overdraw_.Delete();
    ContextLost();
}

void Renderer::ContextLost() {
    world_.ContextLost();
    textures_.ContextLost();
    interface_.ContextLost();
    overdraw_.ContextLost();
    // Clearing gpuFailed_ too gives the next context its own attempt at a build; otherwise one
    // failure would skip frames for good.
    gpuReady_ = gpuFailed_ = false;
}

void Renderer::DropRebuildable() {
    textures_.Drop();
    world_.DropMaterials();
}

void Renderer::Draw(World& world, int width, int height, const PointerView& pointer) {
    stats_ = {};
    if (!gpuReady_) {
        if (gpuFailed_) return;
        std::string error;
        if (!buildGpu(error)) {
            Log::Write("Nothing is drawn in the new context: " + error);
            gpuFailed_ = true;
            return;
        }
    }
    width_ = width;
    height_ = height;
    // The interface lays out on the world's screen at the size drawn here (the window keeps the two the same).
    Screen screen = world.screen();
    screen.width = width;
    screen.height = height;
    glViewport(0, 0, width, height);
    frameWorld_ = &world;
    worldDrawn_ = false;
    // The interface first, only gathered: its veils decide the colours of the world beneath.
    interface_.Gather(world, screen, width, height, pointer);
    submit();
    frameWorld_ = nullptr;
    textures_.Sweep();
    stats_.textures = textures_.pictures();
    stats_.textureBytes = textures_.Bytes() + InterfacePass::AtlasBytes() + world_.TextureBytes();
}

void Renderer::submit() {
    const Veil veil = interface_.FoldVeils();
    if (!worldDrawn_ && frameWorld_) {
        world_.DrawWorld(*frameWorld_, width_, height_, veil);
        worldDrawn_ = true;
    }
    interface_.Submit();
}

bool Renderer::CountOverdraw(World& world, int width, int height, Overdraw& out) {
    out = {};
    if (!gpuReady_) return false;
    // The count draws through world_, which is built on stats_, so the frame's figures are put
    // aside and restored even when counting fails.
    const Stats frameStats = stats_;
    std::string error;
    const bool counted = overdraw_.Count(world_, world, width, height, api_, out, error);
    stats_ = frameStats;
    if (!counted) Log::Write("Overdraw is not counted: " + error);
    return counted;
}

}  // namespace drev::gpu
