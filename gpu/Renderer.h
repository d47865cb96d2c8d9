#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gpu/Atmosphere.h"
#include "gpu/Font.h"
#include "gpu/Gl.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Shape.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UI.h"

namespace drev::gpu {

// Where a frame is drawn: a framebuffer of its own, so that the last frame can be read back (screenshots)
// whatever the window did with its own buffers.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    // Resizes, or makes its buffers again once the context that held them is gone.
    void Resize(int width, int height);
    // The context went with its buffers: forgotten without a call to GL, made again by the next Resize.
    void ContextLost() { fbo_ = colour_ = depth_ = 0; }
    void Bind() const;
    // Copies to the window's framebuffer (scaled to its size).
    void BlitToWindow(int windowWidth, int windowHeight) const;
    // RGBA rows, top row first.
    std::vector<std::uint8_t> ReadPixels() const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

// What the interface shows beyond the models: the button held under the pointer.
struct PointerView {
    const GameObject* pressed = nullptr;
};

// The kind of context the renderer draws in: the desktop's OpenGL 3.3 core, or OpenGL ES 3.0 as on the phone.
enum class GlApi { Core, Es };

// Draws the scene's models: the 3D world from its shapes through the main camera, the kit's crosshair,
// then every canvas by drawing order. Needs a current GL context for its whole life; when the context is lost
// (Android takes it away when the app leaves the screen), ContextLost() and the next frame rebuilds every GPU
// object from the renderer's own data in the context current then.
//
// Built for a software rasteriser, whose cost is per pixel and per triangle: light and fog are worked out
// per vertex (huge boxes are cut finer for it), round shapes small on screen use coarse meshes, opaque
// shapes go front to back, every colour on the interface is flat and only textured pieces sample. The
// interface is gathered before anything is drawn, so that a veil (a plain image over the whole target,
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

    struct Stats {
        int drawCalls = 0;
        int shapes = 0;
        int uiQuads = 0;
        int veils = 0;               // plain full-target images folded into the colours beneath
        int textures = 0;            // pictures of Image::texture held on the GPU
        int uploads = 0;             // buffers sent this frame
        long long triangles = 0;     // sent to be drawn, the world's and the interface's
        long long textureBytes = 0;  // held on the GPU at the frame's end, with their smaller levels
    };
    const Stats& stats() const { return stats_; }

private:
    // Colour and a term added after the texture (folded veils over a sprite).
    struct Vertex2D {
        float x, y, u, v, r, g, b, a, ar, ag, ab;
    };
    enum class Look { Solid, Sprite, Glyph };
    struct UiDraw {
        Look look;
        GLuint texture;
        GLsizei first, count;
    };
    // x → x·m + k per colour channel: what a veil does to the colours it covers.
    struct Veil {
        float m = 1;
        float k[3] = {0, 0, 0};
        std::size_t at = 0;  // the draws before it are under it
    };
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    struct Sprite {
        GLuint texture = 0;
        float border = 0;  // a share of the picture's side kept unstretched at each edge
        long long bytes = 0;
    };
    struct Picture {
        GLuint texture = 0;
        std::weak_ptr<const Texture> source;
    };
    // Where the world is seen from, and in what air.
    struct Sight {
        Vec3 eye;
        Quat rotation;
        float fieldOfView = 60;
        Atmosphere atmosphere;
        double time = 0;  // seconds, for surfaces that move
    };
    // The world's programs: plain colours, and colours over a material's picture.
    struct WorldProgram {
        GLuint id = 0;
        GLint uView = -1, uProj = -1, uLightDir = -1, uLight = -1, uAmbient = -1, uFog = -1, uFogRange = -1, uVeil = -1,
              uTime = -1;
    };
    struct Instance {
        std::uint32_t key;  // pass, plain or textured, then mesh
        float depth;
        const Shape* shape;
        Vec3 scale;  // in the world, through its parents
        int layer;   // its material's, -1 for none
    };
    // A huge box, drawn from faces cut for this frame's view rather than from a mesh.
    struct Banded {
        bool seeThrough;
        float depth;
        const Shape* shape;
        Vec3 scale;
        GLint firstVertex = 0;
        GLsizei vertices = 0;
        std::size_t instance = 0;  // its colour's record among the instances (floats)
        int layer = -1;            // its material's, -1 for none
    };

    // Programs, meshes, buffers and the white and glyph textures in the current context; sprites and
    // pictures follow as they are drawn.
    bool buildGpu(std::string& error);
    void deleteGpu();
    void drawWorld(World& world, int width, int height, const Veil& veil);
    // The shapes of `shapes_` seen from `sight` into the bound framebuffer, with the sky when its air has one.
    void drawShapes(const Sight& sight, int width, int height, const Veil& veil);
    void drawBanded(const Banded& box);
    void drawSky(const Sight& sight, const float* viewMatrix, const float* projMatrix, const Veil& veil);
    // The layer of a shape's material, made first if it is not yet; -1 to draw it plain.
    int materialLayer(const Shape& shape);
    // A picture of a small world of its own ("preview:env/2", "preview:gun/5") drawn once off screen.
    Sprite preview(const std::string& name);
    long long textureBytes() const;
    void drawCrosshair(World& world);
    void drawCanvases(World& world, const PointerView& pointer);
    // `frame`: where `o` went on the screen; `px` below: the element's placed rectangle, `scale` its canvas's.
    void drawElement(const GameObject& o, const ui::Frame& frame, const GameObject& root, float alpha,
                     const PointerView& pointer);
    // `design`: the rectangle it was designed at, whose shape a stretched picture keeps.
    void drawImage(const Image& image, const Rect& px, const Rect& design, float scale, Color tint);
    void drawText(const Text& text, const Rect& px, float scale, float alpha);
    void use(Look look, GLuint texture);
    void quad(const Rect& r, float u0, float v0, float u1, float v1, Color c);
    void vertex(float x, float y, float u, float v, Color c);
    // Folds the veils into what lies under them; the veil over everything for the world.
    Veil foldVeils();
    // Draws the world, if not yet, and the gathered interface.
    void submit();
    GLuint pictureTexture(const std::shared_ptr<const Texture>& texture);
    void sweepPictures();
    const Sprite& sprite(const std::string& name);
    void sliced(const Rect& px, float border, float pixels, Color c);

    std::filesystem::path fontPath_;
    FileReader readFile_;
    GlApi api_;
    bool gpuReady_ = false;
    bool gpuFailed_ = false;  // a rebuild failed: said once, then frames are skipped
    Font font_;
    bool fontReady_ = false;
    std::array<WorldProgram, 2> worldPrograms_{};  // plain, textured
    GLuint skyProgram_ = 0, skyVao_ = 0, skyVbo_ = 0, skyIbo_ = 0;
    GLsizei skyDome_ = 0, skyDisc_ = 0, skyStars_ = 0;
    GLint uSkyView_ = -1, uSkyProj_ = -1, uSkyHorizon_ = -1, uSkyZenith_ = -1, uSkySunDir_ = -1, uSkySun_ = -1,
          uSkyHalo_ = -1, uSkyDisc_ = -1, uSkyVeil_ = -1;
    // Every material's picture is a layer of one array texture, made when a shape first wears it.
    GLuint materials_ = 0;
    std::vector<bool> materialMade_;
    bool materialsDirty_ = false;  // layers made since the smaller levels were
    std::vector<const Shape*> shapes_;
    std::array<GLuint, 3> uiPrograms_{};
    std::array<GLint, 3> uScreen_{-1, -1, -1};
    static constexpr std::size_t kMeshes = 8;
    std::array<Mesh, kMeshes> meshes_{};
    GLuint instanceVbo_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0;
    GLuint white_ = 0, atlas_ = 0;
    std::map<std::string, Sprite> sprites_;
    std::unordered_map<const Texture*, Picture> pictures_;
    std::vector<Vertex2D> batch_;
    std::vector<UiDraw> draws_;
    std::vector<Veil> veils_;
    bool sealed_ = false;     // the next piece starts a draw of its own
    bool veilsOff_ = false;   // the interface was drawn early: veils are blended as they are
    World* world_ = nullptr;  // while a frame is drawn
    bool worldDrawn_ = false;
    std::vector<Instance> order_;
    std::vector<Banded> banded_;
    std::vector<float> bandVertices_, uploadedBands_;
    GLuint bandVao_ = 0, bandVbo_ = 0;
    std::vector<float> staged_, uploadedInstances_;
    // Floats, first and count: see-through or not, then textured or not, then the mesh.
    std::array<std::pair<std::size_t, std::size_t>, 4 * kMeshes> ranges_{};
    std::vector<Component*> scratch_;
    std::vector<Canvas*> canvases_;
    std::vector<float> angles_;
    Screen screen_;  // the frame's: the world's at the size drawn
    int width_ = 0, height_ = 0;
    Stats stats_;
};

}  // namespace drev::gpu
