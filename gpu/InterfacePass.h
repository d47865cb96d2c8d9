#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UI.h"
#include "gpu/Font.h"
#include "gpu/Gl.h"
#include "gpu/GlObjects.h"
#include "gpu/InterfaceBatch.h"
#include "gpu/RenderStats.h"
#include "gpu/TextureCache.h"
#include "gpu/Veil.h"

namespace drev::gpu {

// What the interface shows beyond the models: the button held under the pointer.
struct PointerView {
    const GameObject* pressed = nullptr;
};

// The interface of a frame as pieces of an InterfaceBatch: the kit's crosshair, then every canvas by drawing
// order, each tree parent first (images, nine-sliced sprites, pictures, fills, texts through the font,
// buttons and toggles normal, held or not pressable, group opacity down the tree). Invisible images, texts
// and groups are skipped, and a plain image over the whole target becomes a veil.
class InterfacePass {
public:
    InterfacePass(TextureCache& textures, RenderStats& stats) : textures_(textures), batch_(stats) {}
    InterfacePass(const InterfacePass&) = delete;

    // Programs, buffers and the glyphs' atlas in the current context; false with the reason when it cannot
    // run them.
    bool Build(GlApi api, std::string& error);
    void Delete();
    // Forgets every GPU object without a call to GL: the context that held them is gone.
    void ContextLost();
    // False with the reason when the font cannot be read; texts are then not drawn.
    bool LoadFont(const std::filesystem::path& path, std::string& error, const FileReader& read);
    Font& font() { return font_; }
    // The glyphs' atlas held on the GPU.
    static long long AtlasBytes() { return static_cast<long long>(Font::kAtlasSize) * Font::kAtlasSize; }

    // Gathers the interface of `world` laid out on `screen`, drawn at width × height pixels.
    void Gather(World& world, const Screen& screen, int width, int height, const PointerView& pointer);
    // The interface was drawn early (the atlas filled up): later veils are blended as they are.
    void BlendVeilsFromNow() { veilsOff_ = true; }
    // Folds the veils into what lies under them; the veil over everything, for the world.
    Veil FoldVeils() { return batch_.FoldVeils(); }
    // Draws what was gathered over the bound framebuffer.
    void Submit();

private:
    using Look = InterfaceBatch::Look;
    void drawCrosshair(World& world);
    void drawCanvases(World& world, const PointerView& pointer);
    // `frame`: where `o` went on the screen; `px` below: the element's placed rectangle, `scale` its canvas's.
    void drawElement(const GameObject& o, const ui::Frame& frame, const GameObject& root, float alpha,
                     const PointerView& pointer);
    // `design`: the rectangle it was designed at, whose shape a stretched picture keeps.
    void drawImage(const Image& image, const Rect& px, const Rect& design, float scale, Color tint);
    // A fan from the centre, clockwise from the top, `fill` of the way round.
    void drawRadial(const Rect& px, float fill, bool picture, Color tint);
    void drawText(const Text& text, const Rect& px, float scale, float alpha);

    TextureCache& textures_;
    InterfaceBatch batch_;
    Font font_;
    bool fontReady_ = false;
    GLuint atlas_ = 0;
    bool veilsOff_ = false;  // the interface was drawn early: veils are blended as they are
    Screen screen_;          // the frame's: the world's at the size drawn
    int width_ = 0, height_ = 0;
    std::vector<Component*> scratch_;
    std::vector<Canvas*> canvases_;
    std::vector<float> angles_;
};

}  // namespace drev::gpu
