#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "gpu/Gl.h"
#include "gpu/GlObjects.h"
#include "gpu/RenderStats.h"
#include "gpu/Veil.h"

namespace drev::gpu {

// The interface's pieces of a frame, gathered before anything is drawn and sent in one upload. Colours are
// flat, as flat values cost nothing per pixel: plain pieces use a program that never samples (a texture read
// is most of a software renderer's cost for a pixel), sprites and pictures one that does, glyphs one reading
// the font's atlas. Veils are folded into the colours of the pieces under them: exact, as blending is linear.
class InterfaceBatch {
public:
    enum class Look { Solid, Sprite, Glyph };

    explicit InterfaceBatch(RenderStats& stats) : stats_(stats) {}
    InterfaceBatch(const InterfaceBatch&) = delete;

    // Programs and buffers in the current context; false with the reason when it cannot run them.
    bool Build(GlApi api, std::string& error);
    void Delete();
    // Forgets every GPU object without a call to GL: the context that held them is gone.
    void ContextLost();
    // Forgets what was gathered.
    void Clear();
    bool empty() const { return draws_.empty(); }

    // The pieces from here on look so (a texture of 0 for plain ones).
    void Use(Look look, GLuint texture);
    void Vertex(float x, float y, float u, float v, Color c);
    void Quad(const Rect& r, float u0, float v0, float u1, float v1, Color c);
    // Nine pieces of a picture whose `border` (a share of its side) keeps `pixels` on screen at each edge.
    void Sliced(const Rect& px, float border, float pixels, Color c);
    // A veil over everything gathered so far; the next piece starts a draw of its own.
    void AddVeil(Veil veil);
    // Counts a piece drawn from the vertices given since (a fan).
    void CountPiece() { ++stats_.uiQuads; }
    // Folds the veils into what lies under them and forgets them; the veil over everything, for the world.
    Veil FoldVeils();
    // Draws what was gathered over the bound framebuffer of width × height pixels, then forgets it.
    void Draw(int width, int height);

private:
    // Colour and a term added after the texture (folded veils over a sprite).
    struct Vertex2D {
        float x, y, u, v, r, g, b, a, ar, ag, ab;
    };
    struct Run {
        Look look;
        GLuint texture;
        GLsizei first, count;
    };

    RenderStats& stats_;
    std::array<GLuint, 3> programs_{};
    std::array<GLint, 3> uScreen_{-1, -1, -1};
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Vertex2D> vertices_;
    std::vector<Run> draws_;
    std::vector<Veil> veils_;
    bool sealed_ = false;  // the next piece starts a draw of its own
};

}  // namespace drev::gpu
