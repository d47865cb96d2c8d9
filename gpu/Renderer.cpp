#include "gpu/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "gpu/Materials.h"
#include "gpu/Meshes.h"
#include "gpu/Previews.h"
#include "gpu/Sky.h"
#include "gpu/Sprites.h"
#include "engine/loop/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Layout.h"
#include "kit/CameraController.h"
#include "kit/Player.h"

namespace drev::gpu {

namespace {

// The shaders are written once, in what GLSL ES 3.00 and GLSL 3.30 share; only the lines before them differ
// by context. ES has no default float precision in fragment shaders.
const char* ShaderHeader(GlApi api) {
    return api == GlApi::Es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

// Light and fog per vertex: light is exact for the flat faces of boxes, and fog by view depth interpolates
// exactly until it saturates (huge boxes are cut finer for that). Plain shapes' fragment step only writes the
// interpolated colour, which is all a software renderer on a phone-sized budget can afford per pixel; only
// shapes that wear a material (the program built with TEXTURED) sample, once a pixel.
//
// A material's picture is laid on each face from the shape's own unscaled axes, the face's pair of them by
// its normal, so that it keeps its size in metres however the shape is stretched or turned (the huge boxes'
// faces come in world space, which gives the same). Glowing shapes show their colour as it is, with no
// light and no fog.
constexpr const char* kWorldVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aM0;
layout(location = 3) in vec4 aM1;
layout(location = 4) in vec4 aM2;
layout(location = 5) in vec4 aM3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aLook;  // material layer, repeats a metre, glow, drift in metres a second
uniform mat4 uView;
uniform mat4 uProj;
uniform vec3 uLightDir;
uniform vec3 uLight;
uniform vec3 uAmbient;
uniform vec3 uFog;
uniform vec2 uFogRange;  // start, 1 / (end - start)
uniform vec4 uVeil;      // the veils over the world: rgb · w + xyz
uniform float uTime;
#ifdef TEXTURED
out vec4 vMul;   // times the picture
out vec3 vAdd;   // then added: the fog and the veils' light
out vec3 vGlow;  // instead of vMul where the picture shines by itself (alpha below 1): its own colour, fogged
out vec3 vUV;
#else
out vec4 vColor;
#endif
void main() {
    mat4 m = mat4(aM0, aM1, aM2, aM3);
    vec4 eye = uView * (m * vec4(aPos, 1.0));
    vec3 n = normalize(mat3(m) * aNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    float glow = aLook.z;
    vec3 lit = mix(aColor.rgb * (uAmbient + uLight * diffuse), aColor.rgb, glow);
    float f = clamp((-eye.z - uFogRange.x) * uFogRange.y, 0.0, 1.0) * (1.0 - glow);
#ifdef TEXTURED
    vMul = vec4(lit * (1.0 - f) * uVeil.w, aColor.a);
    vAdd = uFog * f * uVeil.w + uVeil.xyz;
    vGlow = mix(vec3((1.0 - f) * uVeil.w), vMul.rgb, glow);
    vec3 p = aPos * vec3(length(aM0.xyz), length(aM1.xyz), length(aM2.xyz));
    vec3 a = abs(aNormal);
    vec2 uv = a.y >= max(a.x, a.z) ? p.xz : (a.x >= a.z ? p.zy : p.xy);
    vUV = vec3((uv + vec2(0.6, 1.0) * (aLook.w * uTime)) * aLook.y, aLook.x);
#else
    vColor = vec4(mix(lit, uFog, f) * uVeil.w + uVeil.xyz, aColor.a);
#endif
    gl_Position = uProj * eye;
}
)";

constexpr const char* kWorldFragment = R"(
out vec4 oColor;
#ifdef TEXTURED
in vec4 vMul;
in vec3 vAdd;
in vec3 vGlow;
in vec3 vUV;
uniform highp sampler2DArray uMaterials;
void main() {
    vec4 t = texture(uMaterials, vUV);
    oColor = vec4(t.rgb * mix(vGlow, vMul.rgb, t.a) + vAdd, vMul.a);
}
#else
in vec4 vColor;
void main() {
    oColor = vColor;
}
#endif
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

GLuint Compile(GlApi api, GLenum kind, const char* body, const char* defines, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* parts[] = {ShaderHeader(api), defines, body};
    glShaderSource(s, 3, parts, nullptr);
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

GLuint Link(GlApi api, const char* vertex, const char* fragment, std::string& error, const char* defines = "") {
    GLuint v = Compile(api, GL_VERTEX_SHADER, vertex, defines, error);
    if (!v) return 0;
    GLuint f = Compile(api, GL_FRAGMENT_SHADER, fragment, defines, error);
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

constexpr std::size_t kInstanceFloats = 24;  // a model matrix, a colour and a look (material, glow)

// The bound vertex array's layout for shapes: position and normal from the bound buffer, then the
// instance's matrix columns, colour and look (attributes 2 to 7), one record per instance.
void ShapeAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    for (GLuint a = 2; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
}

// Points the instance attributes at the records from `firstFloat` on in the bound instance buffer.
void InstancesFrom(std::size_t firstFloat) {
    for (GLuint a = 0; a < 6; ++a)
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

Renderer::Renderer(std::filesystem::path fontPath, GlApi api, FileReader readFile)
    : fontPath_(std::move(fontPath)), readFile_(std::move(readFile)), api_(api) {}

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
    for (const WorldProgram& p : worldPrograms_) glDeleteProgram(p.id);
    glDeleteProgram(skyProgram_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &skyVbo_);
    glDeleteBuffers(1, &skyIbo_);
    glDeleteTextures(1, &materials_);
    for (GLuint p : uiPrograms_) glDeleteProgram(p);
    ContextLost();
}

void Renderer::DropRebuildable() {
    for (auto& [name, s] : sprites_)
        if (s.texture) glDeleteTextures(1, &s.texture);
    for (auto& [key, p] : pictures_) glDeleteTextures(1, &p.texture);
    sprites_.clear();
    pictures_.clear();
    // The materials' pictures are made again from their seeds as shapes wear them.
    glDeleteTextures(1, &materials_);
    materials_ = 0;
    materialMade_.clear();
}

void Renderer::ContextLost() {
    meshes_ = {};
    instanceVbo_ = bandVao_ = bandVbo_ = uiVao_ = uiVbo_ = white_ = atlas_ = 0;
    worldPrograms_ = {};
    skyProgram_ = skyVao_ = skyVbo_ = skyIbo_ = materials_ = 0;
    materialMade_.clear();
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
    fontReady_ = font_.Load(fontPath_, fontError, readFile_);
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
    for (std::size_t i = 0; i < worldPrograms_.size(); ++i) {
        WorldProgram& w = worldPrograms_[i];
        w.id = Link(api_, kWorldVertex, kWorldFragment, error, i ? "#define TEXTURED\n" : "");
        if (!w.id) return false;
        w.uView = glGetUniformLocation(w.id, "uView");
        w.uProj = glGetUniformLocation(w.id, "uProj");
        w.uLightDir = glGetUniformLocation(w.id, "uLightDir");
        w.uLight = glGetUniformLocation(w.id, "uLight");
        w.uAmbient = glGetUniformLocation(w.id, "uAmbient");
        w.uFog = glGetUniformLocation(w.id, "uFog");
        w.uFogRange = glGetUniformLocation(w.id, "uFogRange");
        w.uVeil = glGetUniformLocation(w.id, "uVeil");
        w.uTime = glGetUniformLocation(w.id, "uTime");
        glUseProgram(w.id);
        if (GLint t = glGetUniformLocation(w.id, "uMaterials"); t >= 0) glUniform1i(t, 0);
    }
    skyProgram_ = Link(api_, kSkyVertex, kSkyFragment, error);
    if (!skyProgram_) return false;
    uSkyView_ = glGetUniformLocation(skyProgram_, "uView");
    uSkyProj_ = glGetUniformLocation(skyProgram_, "uProj");
    uSkyHorizon_ = glGetUniformLocation(skyProgram_, "uHorizon");
    uSkyZenith_ = glGetUniformLocation(skyProgram_, "uZenith");
    uSkySunDir_ = glGetUniformLocation(skyProgram_, "uSunDir");
    uSkySun_ = glGetUniformLocation(skyProgram_, "uSun");
    uSkyHalo_ = glGetUniformLocation(skyProgram_, "uHalo");
    uSkyDisc_ = glGetUniformLocation(skyProgram_, "uDisc");
    uSkyVeil_ = glGetUniformLocation(skyProgram_, "uVeil");
    const char* looks[] = {kUiSolid, kUiSprite, kUiGlyph};
    for (std::size_t i = 0; i < uiPrograms_.size(); ++i) {
        uiPrograms_[i] = Link(api_, kUiVertex, looks[i], error);
        if (!uiPrograms_[i]) return false;
        uScreen_[i] = glGetUniformLocation(uiPrograms_[i], "uScreen");
        glUseProgram(uiPrograms_[i]);
        if (GLint t = glGetUniformLocation(uiPrograms_[i], "uTexture"); t >= 0) glUniform1i(t, 0);
    }
    glUseProgram(0);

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

    const SkyMesh sky = BuildSkyMesh();
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(skyVao_);
    glGenBuffers(1, &skyVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sky.vertices.size() * sizeof(float)), sky.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glGenBuffers(1, &skyIbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sky.indices.size() * sizeof(std::uint16_t)),
                 sky.indices.data(), GL_STATIC_DRAW);
    skyDome_ = static_cast<GLsizei>(sky.domeIndices);
    skyDisc_ = static_cast<GLsizei>(sky.discIndices);
    skyStars_ = static_cast<GLsizei>(sky.starIndices);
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
    stats_.textureBytes = textureBytes();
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
        stats_.triangles += d.count / 3;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    batch_.clear();
    draws_.clear();
}

void Renderer::drawWorld(World& world, int width, int height, const Veil& veil) {
    Sight view;
    for (const auto& root : world.Roots())
        if (root && root->activeInHierarchy() && root->name().starts_with("Env")) {
            view.atmosphere = AtmosphereFor(root->name());
            break;
        }
    Ref<Camera> camera = Camera::main();
    const Color sky = camera ? view.atmosphere.sky : Color{0.05f, 0.06f, 0.08f, 1};
    glClearColor(sky.r * veil.m + veil.k[0], sky.g * veil.m + veil.k[1], sky.b * veil.m + veil.k[2], 1);
    glDepthMask(GL_TRUE);
    // The dome closes round the eye: every pixel the world leaves bare is the sky's, so colours need no clear.
    glClear(camera && view.atmosphere.dome ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) return;

    camera->aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));  // rays follow the window
    const Transform& ct = camera->transform();
    view.eye = ct.position();
    view.rotation = ct.rotation();
    view.fieldOfView = camera->fieldOfView;
    view.time = Engine::HasCurrent() ? Engine::Current().unscaledTime() : 0;
    shapes_.clear();
    scratch_.clear();
    world.AllOfType(TypeOf<Shape>(), scratch_);
    for (Component* c : scratch_)
        if (!c->object().isDestroying()) shapes_.push_back(static_cast<const Shape*>(c));
    drawShapes(view, width, height, veil);
}

void Renderer::drawShapes(const Sight& sight, int width, int height, const Veil& veil) {
    const Atmosphere& atmosphere = sight.atmosphere;
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const Vec3 eye = sight.eye;
    const Mat4 view = View(eye, sight.rotation), proj = Perspective(sight.fieldOfView, aspect, 0.1f, 600.0f);
    const Vec3 forward = sight.rotation * Vec3{0, 0, 1};
    const float pixelsPerUnit = proj.m[5] * static_cast<float>(height) / 2;  // at a depth of one

    // Which mesh each shape takes and how far it is, then one run per mesh, program and kind of material.
    // Huge boxes are cut for this view instead.
    order_.clear();
    banded_.clear();
    for (const Shape* shape : shapes_) {
        const GameObject& o = shape->object();
        const Vec3 s = LossyScale(o);
        const float side = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        const float depth = Vec3::Dot(o.transform.position() - eye, forward);
        const bool seeThrough = shape->color.a < 0.999f;
        const int layer = materialLayer(*shape);
        const bool textured = layer >= 0;
        if (shape->kind == ShapeKind::Box && side > kHugeBoxSide) {
            Banded box{seeThrough, depth, shape, s};
            box.layer = layer;
            banded_.push_back(box);
            continue;
        }
        const float radius = depth > 0.1f ? side / 2 * pixelsPerUnit / depth : kCoarseRadiusPixels;
        const std::uint32_t mesh = MeshFor(shape->kind, radius);
        // Opaque shapes near to far, so that hidden pixels fail the depth test before they are shaded;
        // see-through ones far to near, so that they blend in the right order.
        const auto key = static_cast<std::uint32_t>((seeThrough ? 2 * kMeshes : 0) + (textured ? kMeshes : 0) + mesh);
        order_.push_back({key, seeThrough ? -depth : depth, shape, s, layer});
    }
    std::sort(order_.begin(), order_.end(),
              [](const Instance& a, const Instance& b) { return a.key != b.key ? a.key < b.key : a.depth < b.depth; });
    // Opaque huge boxes after the other opaque shapes (they lie mostly behind them), see-through ones far to near.
    std::sort(banded_.begin(), banded_.end(), [](const Banded& a, const Banded& b) {
        return a.seeThrough != b.seeThrough ? b.seeThrough : a.seeThrough ? a.depth > b.depth : a.depth < b.depth;
    });
    staged_.clear();
    ranges_.fill({0, 0});
    auto stage = [&](const Mat4& m, const Shape& shape, int layer) {
        staged_.insert(staged_.end(), m.m.begin(), m.m.end());
        const Color& c = shape.color;
        staged_.insert(staged_.end(), {c.r, c.g, c.b, c.a});
        const MaterialLook* look = layer >= 0 ? &MaterialAt(static_cast<std::size_t>(layer)) : nullptr;
        staged_.insert(staged_.end(), {static_cast<float>(layer), look ? look->repeatsPerMetre : 0.0f,
                                       shape.glow ? 1.0f : 0.0f, look ? look->flow : 0.0f});
        ++stats_.shapes;
    };
    for (const Instance& in : order_) {
        const Transform& t = in.shape->object().transform;
        auto& range = ranges_[in.key];
        if (range.second == 0) range.first = staged_.size();
        stage(Trs(t.position(), t.rotation(), in.scale), *in.shape, in.layer);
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
        stage(Mat4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}, *box.shape, box.layer);
    }

    Vec3 l = atmosphere.lightDirection.normalized();
    const float fogScale = 1.0f / std::max(atmosphere.fogEnd - atmosphere.fogStart, 1e-3f);
    for (const WorldProgram& p : worldPrograms_) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.uView, 1, GL_FALSE, view.m.data());
        glUniformMatrix4fv(p.uProj, 1, GL_FALSE, proj.m.data());
        glUniform3f(p.uLightDir, l.x, l.y, l.z);
        glUniform3f(p.uLight, atmosphere.light.r, atmosphere.light.g, atmosphere.light.b);
        glUniform3f(p.uAmbient, atmosphere.ambient.r, atmosphere.ambient.g, atmosphere.ambient.b);
        glUniform3f(p.uFog, atmosphere.fog.r, atmosphere.fog.g, atmosphere.fog.b);
        glUniform2f(p.uFogRange, atmosphere.fogStart, fogScale);
        glUniform4f(p.uVeil, veil.k[0], veil.k[1], veil.k[2], veil.m);
        // Wrapped to the hour: a float keeps the drift's steps fine however long the game has run.
        glUniform1f(p.uTime, static_cast<float>(std::fmod(sight.time, 3600.0)));
    }
    if (materials_) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D_ARRAY, materials_);
        // The smaller levels once for all the layers made this frame.
        if (std::exchange(materialsDirty_, false)) glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    }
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
        for (std::size_t textured = 0; textured < 2; ++textured) {
            glUseProgram(worldPrograms_[textured].id);
            for (std::size_t k = 0; k < kMeshes; ++k) {
                const auto [first, count] = ranges_[(pass * 2 + textured) * kMeshes + k];
                if (count == 0) continue;
                const Mesh& mesh = meshes_[k];
                const auto instances = static_cast<GLsizei>(count / kInstanceFloats);
                glBindVertexArray(mesh.vao);
                InstancesFrom(first);
                glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_SHORT, nullptr, instances);
                ++stats_.drawCalls;
                stats_.triangles += static_cast<long long>(mesh.count / 3) * instances;
            }
        }
        if (!seeThrough) {
            for (const Banded& box : banded_)
                if (!box.seeThrough) drawBanded(box);
            // The sky where the opaque world left the far plane bare, before anything is blended over it.
            if (atmosphere.dome) drawSky(sight, view.m.data(), proj.m.data(), veil);
        }
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
}

void Renderer::drawBanded(const Banded& box) {
    if (box.vertices == 0) return;
    glUseProgram(worldPrograms_[box.layer >= 0 ? 1 : 0].id);
    glBindVertexArray(bandVao_);
    InstancesFrom(box.instance);
    glDrawArraysInstanced(GL_TRIANGLES, box.firstVertex, box.vertices, 1);
    ++stats_.drawCalls;
    stats_.triangles += box.vertices / 3;
}

void Renderer::drawSky(const Sight& sight, const float* viewMatrix, const float* projMatrix, const Veil& veil) {
    const Atmosphere& a = sight.atmosphere;
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram_);
    glUniformMatrix4fv(uSkyView_, 1, GL_FALSE, viewMatrix);
    glUniformMatrix4fv(uSkyProj_, 1, GL_FALSE, projMatrix);
    // The horizon is the fog's colour, so that the far ground and the sky meet without a seam.
    glUniform3f(uSkyHorizon_, a.fog.r, a.fog.g, a.fog.b);
    glUniform3f(uSkyZenith_, a.zenith.r, a.zenith.g, a.zenith.b);
    glUniform4f(uSkyVeil_, veil.k[0], veil.k[1], veil.k[2], veil.m);
    glUniform1f(uSkyDisc_, 0);
    glBindVertexArray(skyVao_);
    glDrawElements(GL_TRIANGLES, skyDome_, GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += skyDome_ / 3;
    // The stars first: the moon and its halo go over them.
    if (a.stars) {
        glUniform4f(uSkySun_, 0.9f, 0.92f, 1, 0);
        glUniform1f(uSkyDisc_, 2);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawElements(
            GL_TRIANGLES, skyStars_, GL_UNSIGNED_SHORT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(skyDome_ + skyDisc_) * sizeof(std::uint16_t)));
        ++stats_.drawCalls;
        stats_.triangles += skyStars_ / 3;
    }
    if (a.sunRadius > 0 || a.haloStrength > 0) {
        const Vec3 d = a.sunDirection.normalized();
        glUniform3f(uSkySunDir_, d.x, d.y, d.z);
        glUniform4f(uSkySun_, a.sun.r, a.sun.g, a.sun.b, a.sunRadius);
        glUniform2f(uSkyHalo_, a.haloRadius, a.haloStrength);
        glUniform1f(uSkyDisc_, 1);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawElements(GL_TRIANGLES, skyDisc_, GL_UNSIGNED_SHORT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(skyDome_) * sizeof(std::uint16_t)));
        ++stats_.drawCalls;
        stats_.triangles += skyDisc_ / 3;
    }
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

int Renderer::materialLayer(const Shape& shape) {
    if (shape.material.empty()) return -1;
    const int layer = MaterialIndex(shape.material);
    if (layer < 0) return -1;
    const auto n = MaterialCount();
    if (!materials_) {
        // One array for them all, each layer filled when first worn: shapes of any material draw together.
        glGenTextures(1, &materials_);
        glBindTexture(GL_TEXTURE_2D_ARRAY, materials_);
        for (int level = 0, side = kMaterialSide; side >= 1; ++level, side /= 2)
            glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, side, side, static_cast<GLsizei>(n), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
        // The nearest of the smaller levels, filtered within it: far surfaces do not shimmer, and a pixel
        // pays for one level, not two.
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
        materialMade_.assign(n, false);
    }
    if (!materialMade_[static_cast<std::size_t>(layer)]) {
        const auto picture = MaterialPicture(static_cast<std::size_t>(layer));
        glBindTexture(GL_TEXTURE_2D_ARRAY, materials_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, kMaterialSide, kMaterialSide, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        picture.data());
        materialMade_[static_cast<std::size_t>(layer)] = true;
        materialsDirty_ = true;
        ++stats_.uploads;
    }
    return layer;
}

Renderer::Sprite Renderer::preview(const std::string& name) {
    Sprite sprite;
    auto scene = BuildPreview(name);
    if (!scene) {
        Log::Write("Sprite \"" + name + "\" names no preview; drawn as a plain rectangle");
        return sprite;
    }
    // Drawn in the middle of a frame's gathering, into a target of its own: the frame's own is given back.
    GLint frame = 0, viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frame);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const Stats frameStats = stats_;
    GLuint fbo = 0, depth = 0;
    glGenTextures(1, &sprite.texture);
    glBindTexture(GL_TEXTURE_2D, sprite.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, scene->width, scene->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, scene->width, scene->height);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sprite.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, scene->width, scene->height);
        const Color b = scene->backdrop;
        glClearColor(b.r, b.g, b.b, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Sight sight;
        sight.eye = scene->eye;
        sight.rotation = scene->rotation;
        sight.fieldOfView = scene->fieldOfView;
        sight.atmosphere = scene->atmosphere;
        shapes_ = scene->shapes;
        drawShapes(sight, scene->width, scene->height, Veil{});
        glBindTexture(GL_TEXTURE_2D, sprite.texture);
        glGenerateMipmap(GL_TEXTURE_2D);
        sprite.bytes = static_cast<long long>(scene->width) * scene->height * 4 * 4 / 3;
    } else {
        Log::Write("The picture \"" + name + "\" cannot be drawn off screen; drawn as a plain rectangle");
        glDeleteTextures(1, &sprite.texture);
        sprite.texture = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frame));
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &depth);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    shapes_.clear();
    // What the preview drew is its own: the frame's counts go on from where they were, and the preview's
    // instances left in the buffer are sent again by the frame that follows.
    stats_ = frameStats;
    ++stats_.uploads;
    return sprite;
}

long long Renderer::textureBytes() const {
    long long bytes = 4 + static_cast<long long>(Font::kAtlasSize) * Font::kAtlasSize;  // white, glyphs
    if (materials_) {
        for (int side = kMaterialSide; side >= 1; side /= 2)
            bytes += static_cast<long long>(side) * side * 4 * static_cast<long long>(MaterialCount());
    }
    for (const auto& [name, s] : sprites_) bytes += s.bytes;
    for (const auto& [key, p] : pictures_)
        if (auto t = p.source.lock()) bytes += static_cast<long long>(t->width) * t->height * 4;
    return bytes;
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
        if (name.starts_with("preview:")) {
            s = preview(name);
        } else if (auto picture = SpritePicture(name)) {
            s.texture = MakeTexture(picture->width, picture->height, GL_RGBA8, GL_RGBA, picture->rgba.data(), true);
            s.border = static_cast<float>(picture->border) / static_cast<float>(picture->width);
            s.bytes = static_cast<long long>(picture->width) * picture->height * 4;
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

}  // namespace drev::gpu
