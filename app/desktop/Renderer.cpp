#include "app/desktop/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/desktop/Meshes.h"
#include "app/desktop/Sprites.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Layout.h"
#include "kit/CameraController.h"
#include "kit/Player.h"

namespace drev::desktop {

namespace {

// The shaders are written once, in what GLSL ES 3.00 and GLSL 3.30 share; only the lines before them differ
// by context. ES has no default float precision in fragment shaders.
const char* ShaderHeader(GlApi api) {
    return api == GlApi::Es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

// Light and fog per vertex: light is exact for the flat faces of boxes, and fog by view depth interpolates
// exactly until it saturates (huge boxes are cut finer for that). The fragment step only writes the
// interpolated colour, which is all a software renderer on a phone-sized budget can afford per pixel.
constexpr const char* kWorldVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aM0;
layout(location = 3) in vec4 aM1;
layout(location = 4) in vec4 aM2;
layout(location = 5) in vec4 aM3;
layout(location = 6) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProj;
uniform vec3 uLightDir;
uniform vec3 uLight;
uniform vec3 uAmbient;
uniform vec3 uFog;
uniform vec2 uFogRange;  // start, 1 / (end - start)
uniform vec4 uVeil;      // the veils over the world: rgb · w + xyz
out vec4 vColor;
void main() {
    mat4 m = mat4(aM0, aM1, aM2, aM3);
    vec4 eye = uView * (m * vec4(aPos, 1.0));
    vec3 n = normalize(mat3(m) * aNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 lit = aColor.rgb * (uAmbient + uLight * diffuse);
    float f = clamp((-eye.z - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    vColor = vec4(mix(lit, uFog, f) * uVeil.w + uVeil.xyz, aColor.a);
    gl_Position = uProj * eye;
}
)";

constexpr const char* kWorldFragment = R"(
in vec4 vColor;
out vec4 oColor;
void main() {
    oColor = vColor;
}
)";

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

constexpr const char* kUiGlyph = R"(
in vec2 vUV;
flat in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    oColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUV).r);
}
)";

GLuint Compile(GlApi api, GLenum kind, const char* body, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* parts[] = {ShaderHeader(api), body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(GlApi api, const char* vertex, const char* fragment, std::string& error) {
    GLuint v = Compile(api, GL_VERTEX_SHADER, vertex, error);
    if (!v) return 0;
    GLuint f = Compile(api, GL_FRAGMENT_SHADER, fragment, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Column-major 4 × 4, as GL reads it.
struct Mat4 {
    std::array<float, 16> m{};
};

// Translation, rotation and scale in one: the columns are the rotated, scaled axes.
Mat4 Trs(const Vec3& p, const Quat& q, const Vec3& s) {
    Vec3 x = q * Vec3{s.x, 0, 0}, y = q * Vec3{0, s.y, 0}, z = q * Vec3{0, 0, s.z};
    Mat4 r;
    r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, p.x, p.y, p.z, 1};
    return r;
}

// The camera's view in GL's eye space, which looks down -z: the engine's forward is +z.
Mat4 View(const Vec3& eye, const Quat& q) {
    Quat inv = q.inverse();
    Vec3 x = inv * Vec3{1, 0, 0}, y = inv * Vec3{0, 1, 0}, z = inv * Vec3{0, 0, 1};
    Vec3 t = inv * (-eye);
    Mat4 r;
    r.m = {x.x, x.y, -x.z, 0, y.x, y.y, -y.z, 0, z.x, z.y, -z.z, 0, t.x, t.y, -t.z, 1};
    return r;
}

Mat4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
    float f = 1.0f / std::tan(fovYDeg * std::numbers::pi_v<float> / 360.0f);
    Mat4 r;
    r.m[0] = f / aspect;
    r.m[5] = f;
    r.m[10] = (farZ + nearZ) / (nearZ - farZ);
    r.m[11] = -1;
    r.m[14] = 2 * farZ * nearZ / (nearZ - farZ);
    return r;
}

Vec3 LossyScale(const GameObject& o) {
    Vec3 s = o.transform.localScale();
    for (auto p = o.parent(); p; p = p->parent()) {
        const Vec3& ps = p->transform.localScale();
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

GLuint MakeTexture(int w, int h, GLenum internal, GLenum format, const void* pixels, bool smooth) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

Color Tinted(Color c, float rgb, float alpha) { return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * alpha}; }

constexpr std::size_t kInstanceFloats = 20;  // a model matrix and a colour

// The bound vertex array's layout for shapes: position and normal from the bound buffer, then the
// instance's matrix columns and colour (attributes 2 to 6), one record per instance.
void ShapeAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    for (GLuint a = 2; a <= 6; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
}

// Points the instance attributes at the records from `firstFloat` on in the bound instance buffer.
void InstancesFrom(std::size_t firstFloat) {
    for (GLuint a = 0; a < 5; ++a)
        glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                              reinterpret_cast<void*>((firstFloat + a * 4) * sizeof(float)));
}

// The meshes: a shape kind at a detail.
enum MeshIndex : std::uint32_t {
    kBox,
    kSphere,
    kSphereCoarse,
    kSphereTiny,
    kCapsule,
    kCapsuleCoarse,
    kCapsuleTiny,
    kCylinder,
};
constexpr std::pair<ShapeKind, MeshDetail> kMeshKinds[] = {
    {ShapeKind::Box, MeshDetail::Normal},     {ShapeKind::Sphere, MeshDetail::Normal},
    {ShapeKind::Sphere, MeshDetail::Coarse},  {ShapeKind::Sphere, MeshDetail::Tiny},
    {ShapeKind::Capsule, MeshDetail::Normal}, {ShapeKind::Capsule, MeshDetail::Coarse},
    {ShapeKind::Capsule, MeshDetail::Tiny},   {ShapeKind::Cylinder, MeshDetail::Normal},
};

// A box side beyond which per-vertex fog over one face would be visibly off: such boxes are cut where the
// fog starts and ends, each frame.
constexpr float kHugeBoxSide = 24;
// Round shapes under these radii on screen (pixels) use the coarser meshes.
constexpr float kCoarseRadiusPixels = 24;
constexpr float kTinyRadiusPixels = 10;

std::uint32_t MeshFor(ShapeKind kind, float radiusPixels) {
    const MeshDetail detail = radiusPixels < kTinyRadiusPixels     ? MeshDetail::Tiny
                              : radiusPixels < kCoarseRadiusPixels ? MeshDetail::Coarse
                                                                   : MeshDetail::Normal;
    const std::uint32_t step = static_cast<std::uint32_t>(detail);  // Normal, Coarse, Tiny follow each other
    switch (kind) {
        case ShapeKind::Box: return kBox;
        case ShapeKind::Sphere: return kSphere + step;
        case ShapeKind::Capsule: return kCapsule + step;
        case ShapeKind::Cylinder: return kCylinder;
    }
    return kBox;
}

}  // namespace

Atmosphere AtmosphereFor(std::string_view environment) {
    Atmosphere a;
    if (environment == "EnvDesertTown") {
        a.sky = {0.86f, 0.76f, 0.58f, 1};
        a.fog = {0.88f, 0.8f, 0.64f, 1};
        a.light = {1, 0.93f, 0.8f, 1};
    } else if (environment == "EnvHarbour") {
        a.sky = {0.6f, 0.7f, 0.8f, 1};
        a.fog = {0.66f, 0.72f, 0.78f, 1};
        a.fogStart = 30;
    } else if (environment == "EnvForest") {
        a.sky = {0.55f, 0.66f, 0.58f, 1};
        a.fog = {0.5f, 0.6f, 0.52f, 1};
        a.fogStart = 20;
        a.fogEnd = 150;
        a.ambient = {0.32f, 0.38f, 0.32f, 1};
    } else if (environment == "EnvSnowBase") {
        a.sky = {0.88f, 0.9f, 0.95f, 1};
        a.fog = {0.9f, 0.92f, 0.96f, 1};
        a.fogStart = 15;
        a.fogEnd = 130;
        a.light = {0.95f, 0.97f, 1, 1};
    } else if (environment == "EnvNightCity") {
        a.sky = {0.04f, 0.05f, 0.12f, 1};
        a.fog = {0.06f, 0.07f, 0.14f, 1};
        a.light = {0.45f, 0.5f, 0.7f, 1};
        a.ambient = {0.2f, 0.2f, 0.28f, 1};
        a.lightDirection = {0.3f, -1, -0.5f};
    }
    return a;
}

// ---- render target ---------------------------------------------------------------------------------------

RenderTarget::~RenderTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

void RenderTarget::Resize(int width, int height) {
    if (width == width_ && height == height_ && fbo_) return;
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colour_);
        glGenRenderbuffers(1, &depth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Depth alone: nothing uses a stencil, and clearing depth beside one would keep its bits pixel by pixel.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

void RenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

void RenderTarget::BlitToWindow(int windowWidth, int windowHeight) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<std::uint8_t> RenderTarget::ReadPixels() const {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; pictures start at the top.
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> flipped(rows.size());
    for (int y = 0; y < height_; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride), stride,
                    flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height_ - 1 - y) * stride));
    return flipped;
}

// ---- renderer --------------------------------------------------------------------------------------------

Renderer::Renderer(std::filesystem::path fontPath, GlApi api) : fontPath_(std::move(fontPath)), api_(api) {}

Renderer::~Renderer() { deleteGpu(); }

void Renderer::deleteGpu() {
    for (Mesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &bandVao_);
    glDeleteBuffers(1, &bandVbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &atlas_);
    for (auto& [name, s] : sprites_)
        if (s.texture) glDeleteTextures(1, &s.texture);
    for (auto& [key, p] : pictures_) glDeleteTextures(1, &p.texture);
    glDeleteProgram(worldProgram_);
    for (GLuint p : uiPrograms_) glDeleteProgram(p);
    ContextLost();
}

void Renderer::DropRebuildable() {
    for (auto& [name, s] : sprites_)
        if (s.texture) glDeleteTextures(1, &s.texture);
    for (auto& [key, p] : pictures_) glDeleteTextures(1, &p.texture);
    sprites_.clear();
    pictures_.clear();
}

void Renderer::ContextLost() {
    meshes_ = {};
    instanceVbo_ = bandVao_ = bandVbo_ = uiVao_ = uiVbo_ = white_ = atlas_ = worldProgram_ = 0;
    uiPrograms_ = {};
    // Sprites are drawn again from their names and pictures uploaded again from their textures, as met.
    sprites_.clear();
    pictures_.clear();
    // The new buffers hold nothing yet, whatever was sent before.
    uploadedInstances_.clear();
    uploadedBands_.clear();
    gpuReady_ = gpuFailed_ = false;
}

bool Renderer::Init(std::string& error) {
    if (!buildGpu(error)) return false;
    std::string fontError;
    fontReady_ = font_.Load(fontPath_, fontError);
    if (!fontReady_) Log::Write("Texts are not drawn: " + fontError);
    // The atlas is about to be cleared: what was laid out from it is drawn now.
    font_.beforeReset = [this] {
        if (!world_) return;
        submit();
        veilsOff_ = true;
    };
    return true;
}

bool Renderer::buildGpu(std::string& error) {
    worldProgram_ = Link(api_, kWorldVertex, kWorldFragment, error);
    if (!worldProgram_) return false;
    const char* looks[] = {kUiSolid, kUiSprite, kUiGlyph};
    for (std::size_t i = 0; i < uiPrograms_.size(); ++i) {
        uiPrograms_[i] = Link(api_, kUiVertex, looks[i], error);
        if (!uiPrograms_[i]) return false;
        uScreen_[i] = glGetUniformLocation(uiPrograms_[i], "uScreen");
        glUseProgram(uiPrograms_[i]);
        if (GLint t = glGetUniformLocation(uiPrograms_[i], "uTexture"); t >= 0) glUniform1i(t, 0);
    }
    glUseProgram(0);
    uView_ = glGetUniformLocation(worldProgram_, "uView");
    uProj_ = glGetUniformLocation(worldProgram_, "uProj");
    uLightDir_ = glGetUniformLocation(worldProgram_, "uLightDir");
    uLight_ = glGetUniformLocation(worldProgram_, "uLight");
    uAmbient_ = glGetUniformLocation(worldProgram_, "uAmbient");
    uFog_ = glGetUniformLocation(worldProgram_, "uFog");
    uFogRange_ = glGetUniformLocation(worldProgram_, "uFogRange");
    uVeil_ = glGetUniformLocation(worldProgram_, "uVeil");

    glGenBuffers(1, &instanceVbo_);
    for (std::size_t i = 0; i < kMeshes; ++i) {
        MeshData data = BuildMesh(kMeshKinds[i].first, kMeshKinds[i].second);
        Mesh& m = meshes_[i];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                     data.vertices.data(), GL_STATIC_DRAW);
        ShapeAttributes();
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.count = static_cast<GLsizei>(data.indices.size());
    }
    // Huge boxes: world-space faces made each frame, with the same instance attributes as the meshes.
    glGenVertexArrays(1, &bandVao_);
    glBindVertexArray(bandVao_);
    glGenBuffers(1, &bandVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, bandVbo_);
    ShapeAttributes();
    glBindVertexArray(0);

    glGenVertexArrays(1, &uiVao_);
    glBindVertexArray(uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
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

    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, GL_RGBA8, GL_RGBA, whitePixel, false);
    // The glyphs laid out so far, whole: a new context has none of them.
    atlas_ = MakeTexture(Font::kAtlasSize, Font::kAtlasSize, GL_R8, GL_RED, font_.atlas().data(), false);
    gpuReady_ = true;
    return true;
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
    screen_ = world.screen();
    screen_.width = width;
    screen_.height = height;
    glViewport(0, 0, width, height);
    world_ = &world;
    worldDrawn_ = false;
    veilsOff_ = false;
    batch_.clear();
    draws_.clear();
    veils_.clear();
    // The interface first, only gathered: its veils decide the colours of the world beneath.
    drawCrosshair(world);
    drawCanvases(world, pointer);
    submit();
    world_ = nullptr;
    sweepPictures();
    stats_.textures = static_cast<int>(pictures_.size());
}

Renderer::Veil Renderer::foldVeils() {
    // From the last piece back: each piece takes the veils after it, the first of them applied first.
    Veil total;
    std::size_t next = veils_.size();
    auto take = [&](const Veil& v) {
        total = {v.m * total.m,
                 {v.k[0] * total.m + total.k[0], v.k[1] * total.m + total.k[1], v.k[2] * total.m + total.k[2]}};
    };
    for (std::size_t d = draws_.size(); d-- > 0;) {
        while (next > 0 && veils_[next - 1].at > d) take(veils_[--next]);
        if (total.m == 1 && total.k[0] == 0 && total.k[1] == 0 && total.k[2] == 0) continue;
        const UiDraw& draw = draws_[d];
        for (GLsizei i = 0; i < draw.count; ++i) {
            Vertex2D& v = batch_[static_cast<std::size_t>(draw.first + i)];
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
    return total;
}

void Renderer::submit() {
    const Veil veil = foldVeils();
    if (!worldDrawn_ && world_) {
        drawWorld(*world_, width_, height_, veil);
        worldDrawn_ = true;
    }
    veils_.clear();
    sealed_ = true;
    if (draws_.empty()) return;

    if (auto [first, last] = font_.TakeDirtyRows(); last > first) {
        glBindTexture(GL_TEXTURE_2D, atlas_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, Font::kAtlasSize, last - first, GL_RED, GL_UNSIGNED_BYTE,
                        font_.atlas().data() + static_cast<std::size_t>(first) * Font::kAtlasSize);
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // The whole interface in one upload; each draw reads its own stretch.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex2D)), batch_.data(),
                 GL_STREAM_DRAW);
    ++stats_.uploads;
    GLuint program = 0, texture = 0;
    for (const UiDraw& d : draws_) {
        if (d.count == 0) continue;
        GLuint p = uiPrograms_[static_cast<std::size_t>(d.look)];
        if (p != program) {
            program = p;
            glUseProgram(p);
            glUniform2f(uScreen_[static_cast<std::size_t>(d.look)], static_cast<float>(width_),
                        static_cast<float>(height_));
        }
        if (d.look != Look::Solid && d.texture != texture) {
            texture = d.texture;
            glBindTexture(GL_TEXTURE_2D, texture);
        }
        glDrawArrays(GL_TRIANGLES, d.first, d.count);
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    batch_.clear();
    draws_.clear();
}

void Renderer::drawWorld(World& world, int width, int height, const Veil& veil) {
    Atmosphere atmosphere;
    for (const auto& root : world.Roots())
        if (root && root->activeInHierarchy() && root->name().starts_with("Env")) {
            atmosphere = AtmosphereFor(root->name());
            break;
        }
    Ref<Camera> camera = Camera::main();
    const Color sky = camera ? atmosphere.sky : Color{0.05f, 0.06f, 0.08f, 1};
    glClearColor(sky.r * veil.m + veil.k[0], sky.g * veil.m + veil.k[1], sky.b * veil.m + veil.k[2], 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) return;

    float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    camera->aspect = aspect;  // rays through the view follow the window's shape
    const Transform& ct = camera->transform();
    const Vec3 eye = ct.position();
    const Mat4 view = View(eye, ct.rotation()), proj = Perspective(camera->fieldOfView, aspect, 0.1f, 600.0f);
    const Vec3 forward = ct.rotation() * Vec3{0, 0, 1};
    const float pixelsPerUnit = proj.m[5] * static_cast<float>(height) / 2;  // at a depth of one

    // Which mesh each shape takes and how far it is, then one run per mesh and kind of material. Huge boxes
    // are cut for this view instead.
    order_.clear();
    banded_.clear();
    scratch_.clear();
    world.AllOfType(TypeOf<Shape>(), scratch_);
    for (Component* c : scratch_) {
        auto* shape = static_cast<Shape*>(c);
        const GameObject& o = shape->object();
        if (o.isDestroying()) continue;
        const Vec3 s = LossyScale(o);
        const float side = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        const float depth = Vec3::Dot(o.transform.position() - eye, forward);
        const bool seeThrough = shape->color.a < 0.999f;
        if (shape->kind == ShapeKind::Box && side > kHugeBoxSide) {
            banded_.push_back({seeThrough, depth, shape, s});
            continue;
        }
        const float radius = depth > 0.1f ? side / 2 * pixelsPerUnit / depth : kCoarseRadiusPixels;
        const std::uint32_t mesh = MeshFor(shape->kind, radius);
        // Opaque shapes near to far, so that hidden pixels fail the depth test before they are shaded;
        // see-through ones far to near, so that they blend in the right order.
        const auto key = static_cast<std::uint32_t>((seeThrough ? kMeshes : 0) + mesh);
        order_.push_back({key, seeThrough ? -depth : depth, shape, s});
    }
    std::sort(order_.begin(), order_.end(),
              [](const Instance& a, const Instance& b) { return a.key != b.key ? a.key < b.key : a.depth < b.depth; });
    // Opaque huge boxes after the other opaque shapes (they lie mostly behind them), see-through ones far to near.
    std::sort(banded_.begin(), banded_.end(), [](const Banded& a, const Banded& b) {
        return a.seeThrough != b.seeThrough ? b.seeThrough : a.seeThrough ? a.depth > b.depth : a.depth < b.depth;
    });
    staged_.clear();
    ranges_.fill({0, 0});
    auto stage = [&](const Mat4& m, const Color& c) {
        staged_.insert(staged_.end(), m.m.begin(), m.m.end());
        staged_.insert(staged_.end(), {c.r, c.g, c.b, c.a});
        ++stats_.shapes;
    };
    for (const Instance& in : order_) {
        const Transform& t = in.shape->object().transform;
        auto& range = ranges_[in.key];
        if (range.second == 0) range.first = staged_.size();
        stage(Trs(t.position(), t.rotation(), in.scale), in.shape->color);
        range.second += kInstanceFloats;
    }
    bandVertices_.clear();
    const FogView fogView{eye, forward, atmosphere.fogStart, atmosphere.fogEnd};
    for (Banded& box : banded_) {
        const GameObject& o = box.shape->object();
        const Quat q = o.transform.rotation();
        const Vec3& s = box.scale;
        box.firstVertex = static_cast<GLint>(bandVertices_.size() / 6);
        const BoxFrame frame{o.transform.position(), q * Vec3{s.x, 0, 0}, q * Vec3{0, s.y, 0}, q * Vec3{0, 0, s.z}};
        AppendFogBandedBox(bandVertices_, frame, fogView);
        box.vertices = static_cast<GLsizei>(bandVertices_.size() / 6) - box.firstVertex;
        // Its faces are in world space already: its record is the identity and its colour.
        box.instance = staged_.size();
        stage(Mat4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}, box.shape->color);
    }

    glUseProgram(worldProgram_);
    glUniformMatrix4fv(uView_, 1, GL_FALSE, view.m.data());
    glUniformMatrix4fv(uProj_, 1, GL_FALSE, proj.m.data());
    Vec3 l = atmosphere.lightDirection.normalized();
    glUniform3f(uLightDir_, l.x, l.y, l.z);
    glUniform3f(uLight_, atmosphere.light.r, atmosphere.light.g, atmosphere.light.b);
    glUniform3f(uAmbient_, atmosphere.ambient.r, atmosphere.ambient.g, atmosphere.ambient.b);
    glUniform3f(uFog_, atmosphere.fog.r, atmosphere.fog.g, atmosphere.fog.b);
    glUniform2f(uFogRange_, atmosphere.fogStart, 1.0f / std::max(atmosphere.fogEnd - atmosphere.fogStart, 1e-3f));
    glUniform4f(uVeil_, veil.k[0], veil.k[1], veil.k[2], veil.m);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Closed shapes: faces turned away are never seen. The view's mirror (the engine's forward is +z, GL's
    // is -z) turns the winding over, so the back faces are GL's front ones.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);

    // Everything in one upload, and none when nothing moved; each draw reads its own stretch.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    if (staged_ != uploadedInstances_) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staged_.size() * sizeof(float)), staged_.data(),
                     GL_STREAM_DRAW);
        uploadedInstances_ = staged_;
        ++stats_.uploads;
    }
    if (bandVertices_ != uploadedBands_) {
        glBindBuffer(GL_ARRAY_BUFFER, bandVbo_);
        const auto bytes = static_cast<GLsizeiptr>(bandVertices_.size() * sizeof(float));
        glBufferData(GL_ARRAY_BUFFER, bytes, bandVertices_.data(), GL_STREAM_DRAW);
        uploadedBands_ = bandVertices_;
        ++stats_.uploads;
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    }
    for (std::size_t pass = 0; pass < 2; ++pass) {
        const bool seeThrough = pass == 1;
        if (seeThrough) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            for (const Banded& box : banded_)
                if (box.seeThrough) drawBanded(box);
        } else {
            glDisable(GL_BLEND);
        }
        for (std::size_t k = 0; k < kMeshes; ++k) {
            const auto [first, count] = ranges_[pass * kMeshes + k];
            if (count == 0) continue;
            const Mesh& mesh = meshes_[k];
            glBindVertexArray(mesh.vao);
            InstancesFrom(first);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_SHORT, nullptr,
                                    static_cast<GLsizei>(count / kInstanceFloats));
            ++stats_.drawCalls;
        }
        if (!seeThrough)
            for (const Banded& box : banded_)
                if (!box.seeThrough) drawBanded(box);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
}

void Renderer::drawBanded(const Banded& box) {
    if (box.vertices == 0) return;
    glBindVertexArray(bandVao_);
    InstancesFrom(box.instance);
    glDrawArraysInstanced(GL_TRIANGLES, box.firstVertex, box.vertices, 1);
    ++stats_.drawCalls;
}

void Renderer::use(Look look, GLuint texture) {
    if (look == Look::Solid) texture = 0;
    if (!sealed_ && !draws_.empty() && draws_.back().look == look && draws_.back().texture == texture) return;
    sealed_ = false;
    draws_.push_back({look, texture, static_cast<GLsizei>(batch_.size()), 0});
}

void Renderer::vertex(float x, float y, float u, float v, Color c) {
    batch_.push_back({x, y, u, v, c.r, c.g, c.b, c.a, 0, 0, 0});
    ++draws_.back().count;
}

void Renderer::quad(const Rect& r, float u0, float v0, float u1, float v1, Color c) {
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    vertex(x0, y0, u0, v0, c);
    vertex(x1, y0, u1, v0, c);
    vertex(x1, y1, u1, v1, c);
    vertex(x0, y0, u0, v0, c);
    vertex(x1, y1, u1, v1, c);
    vertex(x0, y1, u0, v1, c);
    ++stats_.uiQuads;
}

const Renderer::Sprite& Renderer::sprite(const std::string& name) {
    static const Sprite plain{};
    if (name.empty()) return plain;
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        Sprite s;
        if (auto picture = SpritePicture(name)) {
            s.texture = MakeTexture(picture->width, picture->height, GL_RGBA8, GL_RGBA, picture->rgba.data(), true);
            s.border = static_cast<float>(picture->border) / static_cast<float>(picture->width);
        } else {
            Log::Write("Sprite \"" + name + "\" has no picture; drawn as a plain rectangle");
        }
        it = sprites_.emplace(name, s).first;
    }
    return it->second;
}

GLuint Renderer::pictureTexture(const std::shared_ptr<const Texture>& texture) {
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->pixels.size() <
            static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) * 4)
        return 0;
    auto it = pictures_.find(texture.get());
    // The same address under a picture that went is a new picture.
    if (it != pictures_.end() && it->second.source.lock() == texture) return it->second.texture;
    if (it != pictures_.end()) {
        glDeleteTextures(1, &it->second.texture);
        pictures_.erase(it);
    }
    GLuint t = MakeTexture(texture->width, texture->height, GL_RGBA8, GL_RGBA, texture->pixels.data(), true);
    pictures_.emplace(texture.get(), Picture{t, texture});
    return t;
}

void Renderer::sweepPictures() {
    for (auto it = pictures_.begin(); it != pictures_.end();)
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
}

// Nine pieces: the corners keep their size, the edges stretch one way, the middle both.
void Renderer::sliced(const Rect& px, float border, float pixels, Color c) {
    const float b = std::min({pixels, px.width / 2, px.height / 2});
    const float xs[4] = {px.x, px.x + b, px.x + px.width - b, px.x + px.width};
    const float ys[4] = {px.y, px.y + b, px.y + px.height - b, px.y + px.height};
    const float us[4] = {0, border, 1 - border, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect r{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (r.width > 0 && r.height > 0) quad(r, us[i], us[j], us[i + 1], us[j + 1], c);
        }
}

void Renderer::drawCrosshair(World& world) {
    auto* controller = static_cast<kit::CameraController*>(world.FirstOfType(TypeOf<kit::CameraController>()));
    if (!controller || !controller->isActiveAndEnabled() || controller->crosshair) return;  // an image draws itself
    Ref<kit::Player> player = controller->player();
    if (!player || !player->isActiveAndEnabled()) return;
    // The crosshair keeps the screen's centre, the world's, whatever the layout's area; its size follows the
    // interface's one scale.
    const float side = player->crosshairSize * controller->crosshairPixels *
                       ui::LayoutScale(ui::LayoutArea(screen_, 0));
    const float thick = std::max(2.0f, side / 12);
    const float cx = static_cast<float>(width_) / 2, cy = static_cast<float>(height_) / 2;
    const Color c = player->reticleColor;
    if (c.a <= 0) return;
    use(Look::Solid, 0);
    // A centre dot and four arms with a gap, in the reticle's colour.
    quad({cx - thick, cy - thick, 2 * thick, 2 * thick}, 0, 0, 1, 1, c);
    const float gap = side * 0.18f, arm = side / 2 - gap;
    quad({cx - side / 2, cy - thick / 2, arm, thick}, 0, 0, 1, 1, c);
    quad({cx + gap, cy - thick / 2, arm, thick}, 0, 0, 1, 1, c);
    quad({cx - thick / 2, cy - side / 2, thick, arm}, 0, 0, 1, 1, c);
    quad({cx - thick / 2, cy + gap, thick, arm}, 0, 0, 1, 1, c);
}

void Renderer::drawCanvases(World& world, const PointerView& pointer) {
    // The order presses are tested in, bottom first.
    ui::CanvasesInDrawingOrder(world, canvases_, scratch_);
    for (Canvas* canvas : canvases_) {
        const GameObject& root = canvas->object();
        // The groups above the canvas; its own and those below are applied on the way down.
        auto parent = root.parent();
        drawElement(root, ui::FrameOf(root, screen_), root, parent ? ui::EffectiveAlpha(*parent) : 1.0f, pointer);
    }
}

void Renderer::drawElement(const GameObject& o, const ui::Frame& frame, const GameObject& root, float alpha,
                           const PointerView& pointer) {
    if (!o.activeInHierarchy() || o.isDestroying()) return;
    if (&o != &root && o.GetComponent<Canvas>()) return;  // drawn in its own turn
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) alpha *= g->alpha;
    if (alpha <= 0) return;  // nothing below shows
    if (o.GetComponent<RectTransform>()) {
        const Rect rect = frame.placed;
        // The look of a button or toggle: normal, held under the pointer, or not pressable.
        float rgb = 1, a = 1;
        auto button = o.GetComponent<Button>();
        auto toggle = o.GetComponent<Toggle>();
        if (button || toggle) {
            bool usable = button ? button->enabled() && button->interactable
                                 : toggle->enabled() && toggle->interactable;
            usable = usable && ui::GroupsInteractable(o);
            if (!usable) {
                rgb = 0.5f;
                a = 0.65f;
            } else if (pointer.pressed == &o) {
                rgb = 0.7f;
            }
        }
        if (auto image = o.GetComponent<Image>(); image && image->enabled()) {
            Color c = Tinted(image->color, rgb, a * alpha);
            if (c.a > 0) drawImage(*image, rect, frame.design, frame.scale, c);
        }
        if (toggle && a * alpha > 0) {
            const float side = std::min(rect.height * 0.6f, rect.width * 0.3f);
            Rect box{rect.x + rect.height * 0.2f, rect.y + (rect.height - side) / 2, side, side};
            use(Look::Solid, 0);
            quad(box, 0, 0, 1, 1, Tinted({0.9f, 0.9f, 0.9f, 1}, rgb, a * alpha));
            Rect inner{box.x + side * 0.2f, box.y + side * 0.2f, side * 0.6f, side * 0.6f};
            quad(inner, 0, 0, 1, 1,
                 Tinted(toggle->isOn() ? Color{0.15f, 0.7f, 0.25f, 1} : Color{0.2f, 0.2f, 0.22f, 1}, rgb, a * alpha));
        }
        if (auto text = o.GetComponent<Text>(); text && text->enabled()) drawText(*text, rect, frame.scale, alpha);
    }
    for (const auto& child : o.children())
        if (child) drawElement(*child, ui::ChildFrame(frame, *child), root, alpha, pointer);
}

void Renderer::drawImage(const Image& image, const Rect& px, const Rect& design, float scale, Color tint) {
    const float fill = image.fillAmount();
    if (fill <= 0) return;
    // A picture of its own (a promotion's), else the sprite drawn in code, else a plain colour.
    GLuint texture = pictureTexture(image.texture);
    const bool picture = texture != 0;
    float border = 0;
    if (!picture) {
        const Sprite& s = sprite(image.sprite);
        texture = s.texture;
        border = s.border;
    }
    if (!texture && fill >= 1 && !veilsOff_ && px.x <= 0 && px.y <= 0 &&
        px.x + px.width >= static_cast<float>(width_) && px.y + px.height >= static_cast<float>(height_)) {
        // A veil over the whole target: folded into the colours beneath instead of blended over each pixel.
        Veil v;
        v.m = 1 - tint.a;
        v.k[0] = tint.r * tint.a, v.k[1] = tint.g * tint.a, v.k[2] = tint.b * tint.a;
        v.at = draws_.size();
        veils_.push_back(v);
        sealed_ = true;
        ++stats_.veils;
        return;
    }
    use(texture ? Look::Sprite : Look::Solid, texture);
    if (fill >= 1 && border > 0) {
        // Rims and corners as drawn, at the interface's scale.
        sliced(px, border, border * 64 * 0.6f * scale, tint);
        return;
    }
    // A picture's rows run from the top, a sprite's (as GL's) from the bottom.
    float vBottom = picture ? 1.0f : 0.0f, vTop = picture ? 0.0f : 1.0f;
    if (texture && fill >= 1 && image.fillMethod != FillMethod::Radial360 && design.width > 0 && design.height > 0 &&
        px.width > 0 && px.height > 0) {
        // A picture stretched with the screen keeps the shape it was designed in: it covers its place and
        // the overflow on the longer side is cut off evenly.
        const float designed = design.width / design.height, placed = px.width / px.height;
        if (std::fabs(placed / designed - 1) > 0.01f) {
            float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
            if (placed > designed) {
                const float f = designed / placed;
                v0 = (1 - f) / 2, v1 = (1 + f) / 2;
            } else {
                const float f = placed / designed;
                u0 = (1 - f) / 2, u1 = (1 + f) / 2;
            }
            quad(px, u0, vBottom + (vTop - vBottom) * v0, u1, vBottom + (vTop - vBottom) * v1, tint);
            return;
        }
    }
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            quad({px.x, px.y, px.width * fill, px.height}, 0, vBottom, fill, vTop, tint);
            return;
        case FillMethod::Vertical:
            quad({px.x, px.y, px.width, px.height * fill}, 0, vBottom, 1, vBottom + (vTop - vBottom) * fill, tint);
            return;
        case FillMethod::Radial360: break;
    }
    // A fan from the centre, clockwise from the top, through the rectangle's corners where the turn passes them.
    const float tau = 2 * std::numbers::pi_v<float>;
    const float end = fill * tau;
    angles_.clear();
    for (int i = 0; i <= 48; ++i) angles_.push_back(end * static_cast<float>(i) / 48);
    const float corner = std::atan2(px.width, px.height);
    for (float a : {corner, tau / 2 - corner, tau / 2 + corner, tau - corner})
        if (a < end) angles_.push_back(a);
    std::sort(angles_.begin(), angles_.end());
    auto edge = [&](float a, float& u, float& v) {
        float dx = std::sin(a), dy = std::cos(a);
        float t = 1.0f / std::max(std::fabs(dx) / 0.5f, std::fabs(dy) / 0.5f);
        u = 0.5f + dx * t;
        v = 0.5f + dy * t;
    };
    auto at = [&](float u, float v) {
        vertex(px.x + u * px.width, px.y + v * px.height, u, picture ? 1 - v : v, tint);
    };
    for (std::size_t i = 0; i + 1 < angles_.size(); ++i) {
        float u0, v0, u1, v1;
        edge(angles_[i], u0, v0);
        edge(angles_[i + 1], u1, v1);
        at(0.5f, 0.5f);
        at(u0, v0);
        at(u1, v1);
    }
    ++stats_.uiQuads;
}

void Renderer::drawText(const Text& text, const Rect& px, float scale, float alpha) {
    if (!fontReady_ || text.text.empty()) return;
    const int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    const Color c{text.color.r, text.color.g, text.color.b, text.color.a * alpha};
    if (c.a <= 0) return;
    auto placed = font_.Layout(text.text, pixels, px);
    use(Look::Glyph, atlas_);
    constexpr float inv = 1.0f / Font::kAtlasSize;
    auto glyphs = [&](float dx, float dy, Color colour) {
        for (const PlacedGlyph& g : placed) {
            // The atlas's first row sits at v = 0 and the bitmap's top row is its first: v runs downwards.
            float u0 = static_cast<float>(g.glyph.x) * inv, u1 = static_cast<float>(g.glyph.x + g.glyph.width) * inv;
            float vTop = static_cast<float>(g.glyph.y) * inv,
                  vBottom = static_cast<float>(g.glyph.y + g.glyph.height) * inv;
            quad({g.screen.x + dx, g.screen.y + dy, g.screen.width, g.screen.height}, u0, vBottom, u1, vTop, colour);
        }
    };
    if (const Color o{text.outline.r, text.outline.g, text.outline.b, text.outline.a * alpha}; o.a > 0) {
        // Eight copies round the glyphs, their reach a share of the type's size so that the rim scales with the
        // interface: 2 pixels for the 28-pixel type at the reference size, never under 1.
        const float d = std::max(1.0f, std::round(static_cast<float>(pixels) / 14));
        for (const auto& [dx, dy] :
             {std::pair{-d, -d}, {0.0f, -d}, {d, -d}, {-d, 0.0f}, {d, 0.0f}, {-d, d}, {0.0f, d}, {d, d}})
            glyphs(dx, dy, o);
    }
    glyphs(0, 0, c);
}

}  // namespace drev::desktop
