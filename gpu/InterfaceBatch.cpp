/*
 * Gathers interface pieces as vertices and runs, then draws them in the order given, since later
 * pieces blend over earlier ones. Use opens or continues a run, and Vertex, Quad and Sliced append
 * to the latest one. AddVeil only notes how many runs it covers; FoldVeils later works it into
 * their colours. A frame therefore goes from gathering to FoldVeils to Draw, which itself applies
 * no veils.
 */
#include "gpu/InterfaceBatch.h"

#include <algorithm>
#include <cstddef>

namespace drev::gpu {

namespace {

// One vertex step for the three looks of the interface. Colours are flat: a piece has one colour, and
// flat values cost nothing per pixel.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aAdd;
uniform vec2 uScreen;
out vec2 vUV;
flat out vec4 vColor;
flat out vec3 vAdd;
void main() {
    vUV = aUV;
    vColor = aColor;
    vAdd = aAdd;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Plain pieces never sample: a texture read is most of a software renderer's cost for a pixel.
constexpr const char* kUiSolid = R"(
flat in vec4 vColor;
out vec4 oColor;
void main() {
    oColor = vColor;
}
)";

// vAdd comes after the texture, so a folded veil can lighten even black texels.
constexpr const char* kUiSprite = R"(
in vec2 vUV;
flat in vec4 vColor;
flat in vec3 vAdd;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    vec4 t = texture(uTexture, vUV);
    oColor = vec4(t.rgb * vColor.rgb + vAdd, t.a * vColor.a);
}
)";

// The atlas has one channel, read as coverage: it scales the alpha and leaves the colour alone.
constexpr const char* kUiGlyph = R"(
in vec2 vUV;
flat in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    oColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUV).r);
}
)";

}  // namespace

bool InterfaceBatch::Build(GlApi api, std::string& error) {
    // In the order of Look, whose value indexes programs_ and uScreen_.
    const char* looks[] = {kUiSolid, kUiSprite, kUiGlyph};
    for (std::size_t i = 0; i < programs_.size(); ++i) {
        programs_[i] = LinkProgram(api, kUiVertex, looks[i], error);
        if (!programs_[i]) return false;
        uScreen_[i] = glGetUniformLocation(programs_[i], "uScreen");
        glUseProgram(programs_[i]);
        // The plain look has no sampler, so its location is -1. Setting the uniform needs the
        // program in use, hence the call before.
        if (GLint t = glGetUniformLocation(programs_[i], "uTexture"); t >= 0) glUniform1i(t, 0);
    }
    glUseProgram(0);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The offsets below follow the fields of Vertex2D: 11 floats, with position at 0, texture
    // coordinates at 2, colour at 4 and the added term at 8. A change there has to be made here as
    // well.
    const GLsizei stride = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void InterfaceBatch::Delete() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    for (GLuint p : programs_) glDeleteProgram(p);
    ContextLost();
}

void InterfaceBatch::ContextLost() {
    vao_ = vbo_ = 0;
    programs_ = {};
}

void InterfaceBatch::Clear() {
    vertices_.clear();
    draws_.clear();
    veils_.clear();
}

void InterfaceBatch::Use(Look look, GLuint texture) {
    if (look == Look::Solid) texture = 0;
    // Only the latest run can be extended; joining an older one would change the blending order.
    if (!sealed_ && !draws_.empty() && draws_.back().look == look && draws_.back().texture == texture) return;
    sealed_ = false;
    draws_.push_back({look, texture, static_cast<GLsizei>(vertices_.size()), 0});
}

// Needs an earlier Use. After a veil, Use has to be called again, or the vertex would join the run
// under the veil.
void InterfaceBatch::Vertex(float x, float y, float u, float v, Color c) {
    vertices_.push_back({x, y, u, v, c.r, c.g, c.b, c.a, 0, 0, 0});
    ++draws_.back().count;
}

void InterfaceBatch::Quad(const Rect& r, float u0, float v0, float u1, float v1, Color c) {
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    Vertex(x0, y0, u0, v0, c);
    Vertex(x1, y0, u1, v0, c);
    Vertex(x1, y1, u1, v1, c);
    Vertex(x0, y0, u0, v0, c);
    Vertex(x1, y1, u1, v1, c);
    Vertex(x0, y1, u0, v1, c);
    ++stats_.uiQuads;
}

// Nine pieces: the corners keep their size, the edges stretch one way, the middle both.
void InterfaceBatch::Sliced(const Rect& px, float border, float pixels, Color c) {
    // Limited to half of each side so that opposite corners never overlap. A 30 by 100 piece with
    // 20 asked for gets 15; its middle column is then 0 wide and skipped, leaving six quads.
    const float b = std::min({pixels, px.width / 2, px.height / 2});
    const float xs[4] = {px.x, px.x + b, px.x + px.width - b, px.x + px.width};
    const float ys[4] = {px.y, px.y + b, px.y + px.height - b, px.y + px.height};
    const float us[4] = {0, border, 1 - border, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect r{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (r.width > 0 && r.height > 0) Quad(r, us[i], us[j], us[i + 1], us[j + 1], c);
        }
}

void InterfaceBatch::AddVeil(Veil veil) {
    // With three runs gathered this is 3, so the veil covers runs 0 to 2.
    veil.at = draws_.size();
    veils_.push_back(veil);
    sealed_ = true;
    ++stats_.veils;
}

// Blending weights add up to one, so veiling each piece and the background separately equals
// veiling the finished picture. Alpha therefore stays as it is.
Veil InterfaceBatch::FoldVeils() {
    // From the last piece back: each piece takes the veils after it, the first of them applied first.
    Veil total;
    std::size_t next = veils_.size();
    // Puts v before what total already does. A veil of m 0.5 and k 0.2 under one of 0.5 and 0.1
    // gives m 0.25 and k 0.2 * 0.5 + 0.1 = 0.2: white turns 0.7, then 0.45, the same as 0.25 +
    // 0.2.
    auto take = [&](const Veil& v) {
        total = {v.m * total.m,
                 {v.k[0] * total.m + total.k[0], v.k[1] * total.m + total.k[1], v.k[2] * total.m + total.k[2]}};
    };
    for (std::size_t d = draws_.size(); d-- > 0;) {
        while (next > 0 && veils_[next - 1].at > d) take(veils_[--next]);
        if (total.m == 1 && total.k[0] == 0 && total.k[1] == 0 && total.k[2] == 0) continue;
        const Run& draw = draws_[d];
        for (GLsizei i = 0; i < draw.count; ++i) {
            Vertex2D& v = vertices_[static_cast<std::size_t>(draw.first + i)];
            if (draw.look == Look::Sprite) {
                // The texture multiplies the colour, so the veil's own light is added after it.
                v.r *= total.m, v.g *= total.m, v.b *= total.m;
                v.ar = v.ar * total.m + total.k[0], v.ag = v.ag * total.m + total.k[1],
                v.ab = v.ab * total.m + total.k[2];
            } else {
                v.r = v.r * total.m + total.k[0], v.g = v.g * total.m + total.k[1], v.b = v.b * total.m + total.k[2];
            }
        }
    }
    while (next > 0) take(veils_[--next]);
    veils_.clear();
    sealed_ = true;
    // By now this also includes veils added before any piece, which no run took.
    return total;
}

void InterfaceBatch::Draw(int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has factors of its own, so the framebuffer's alpha builds up as coverage instead of
    // being multiplied by itself.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The whole interface in one upload; each draw reads its own stretch.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex2D)), vertices_.data(),
                 GL_STREAM_DRAW);
    ++stats_.uploads;
    // Zero matches no built program, so the first run sets its program and screen size.
    GLuint program = 0, texture = 0;
    for (const Run& d : draws_) {
        if (d.count == 0) continue;
        GLuint p = programs_[static_cast<std::size_t>(d.look)];
        if (p != program) {
            program = p;
            glUseProgram(p);
            glUniform2f(uScreen_[static_cast<std::size_t>(d.look)], static_cast<float>(width),
                        static_cast<float>(height));
        }
        if (d.look != Look::Solid && d.texture != texture) {
            texture = d.texture;
            // Binds to the active texture unit, which has to be unit 0, the one that the samplers
            // read.
            glBindTexture(GL_TEXTURE_2D, texture);
        }
        glDrawArrays(GL_TRIANGLES, d.first, d.count);
        ++stats_.drawCalls;
        stats_.triangles += d.count / 3;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    vertices_.clear();
    draws_.clear();
}

}  // namespace drev::gpu
