#include "gpu/WorldPass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/loop/Engine.h"
#include "engine/physics/Physics.h"
#include "gpu/Materials.h"
#include "gpu/Meshes.h"

namespace drev::gpu {

namespace {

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
layout(location = 7) in vec4 aLook;  // material layer, repeats a metre, glow (-1: held), drift in metres a second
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
    float glow = max(aLook.z, 0.0);
    float held = step(aLook.z, -0.5);
    // What the player holds is dark against a bright place as it is; in a dark one (its fog dark) a light
    // from over the shoulder lifts it, or a dark gun would vanish against the night.
    float dark = held * (1.0 - smoothstep(0.08, 0.25, dot(uFog, vec3(0.2126, 0.7152, 0.0722))));
    float shoulder = max(dot(mat3(uView) * n, vec3(-0.36, 0.56, 0.75)), 0.0);
    vec3 light = mix(uAmbient + uLight * diffuse, vec3(3.0 + 1.0 * shoulder), dark);
    vec3 lit = mix(aColor.rgb * light, aColor.rgb, glow);
    float f = clamp((-eye.z - uFogRange.x) * uFogRange.y, 0.0, 1.0) * (1.0 - glow) * (1.0 - held);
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

using Mat4 = std::array<float, 16>;

// Translation, rotation and scale in one: the columns are the rotated, scaled axes.
Mat4 Trs(const Vec3& p, const Quat& q, const Vec3& s) {
    Vec3 x = q * Vec3{s.x, 0, 0}, y = q * Vec3{0, s.y, 0}, z = q * Vec3{0, 0, s.z};
    return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, p.x, p.y, p.z, 1};
}

// The camera's view in GL's eye space, which looks down -z: the engine's forward is +z.
Mat4 View(const Vec3& eye, const Quat& q) {
    Quat inv = q.inverse();
    Vec3 x = inv * Vec3{1, 0, 0}, y = inv * Vec3{0, 1, 0}, z = inv * Vec3{0, 0, 1};
    Vec3 t = inv * (-eye);
    return {x.x, x.y, -x.z, 0, y.x, y.y, -y.z, 0, z.x, z.y, -z.z, 0, t.x, t.y, -t.z, 1};
}

Mat4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
    float f = 1.0f / std::tan(fovYDeg * std::numbers::pi_v<float> / 360.0f);
    Mat4 r{};
    r[0] = f / aspect;
    r[5] = f;
    r[10] = (farZ + nearZ) / (nearZ - farZ);
    r[11] = -1;
    r[14] = 2 * farZ * nearZ / (nearZ - farZ);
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

// ---- the GPU's objects -----------------------------------------------------------------------------------

bool WorldPass::Build(GlApi api, std::string& error) {
    for (std::size_t i = 0; i < programs_.size(); ++i) {
        Program& w = programs_[i];
        w.id = LinkProgram(api, kWorldVertex, kWorldFragment, error, i ? "#define TEXTURED\n" : "");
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
    glUseProgram(0);
    if (!sky_.Build(api, error)) return false;
    buildMeshes();
    return true;
}

void WorldPass::buildMeshes() {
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
}

void WorldPass::Delete() {
    for (Mesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &bandVao_);
    glDeleteBuffers(1, &bandVbo_);
    for (const Program& p : programs_) glDeleteProgram(p.id);
    sky_.Delete();
    materials_.Delete();
    ContextLost();
}

void WorldPass::ContextLost() {
    meshes_ = {};
    instanceVbo_ = bandVao_ = bandVbo_ = 0;
    programs_ = {};
    sky_.ContextLost();
    materials_.ContextLost();
    // The new buffers hold nothing yet, whatever was sent before.
    uploadedInstances_.clear();
    uploadedBands_.clear();
}

// ---- a frame's world -------------------------------------------------------------------------------------

void WorldPass::DrawWorld(World& world, int width, int height, const Veil& veil) {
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
    const Rect part = camera ? camera->PixelRect(width, height) : Rect{0, 0, 0, 0};
    const int vx = static_cast<int>(std::lround(part.x)), vy = static_cast<int>(std::lround(part.y));
    const int vw = std::max(1, static_cast<int>(std::lround(part.width)));
    const int vh = std::max(1, static_cast<int>(std::lround(part.height)));
    const bool whole = !camera || (vx == 0 && vy == 0 && vw == width && vh == height);
    if (whole) {
        glClear(camera && view.atmosphere.dome ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // A camera that draws into part of the screen (the part the HUD lays out in, beside a banner or a
        // cut-out): the rest is black, the part the sky's, and the world is framed in it alone.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
        glClearColor(sky.r * veil.m + veil.k[0], sky.g * veil.m + veil.k[1], sky.b * veil.m + veil.k[2], 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        glViewport(vx, vy, vw, vh);
    }
    if (!camera) return;

    camera->aspect = static_cast<float>(vw) / static_cast<float>(vh);  // rays follow what is drawn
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
    DrawShapes(view, shapes_, vw, vh, veil);
    if (!whole) glViewport(0, 0, width, height);
}

void WorldPass::DrawShapes(const Sight& sight, const std::vector<const Shape*>& shapes, int width, int height,
                           const Veil& veil) {
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    Framing framing;
    framing.eye = sight.eye;
    framing.view = View(sight.eye, sight.rotation);
    framing.proj = Perspective(sight.fieldOfView, aspect, 0.1f, 600.0f);
    framing.forward = sight.rotation * Vec3{0, 0, 1};
    framing.pixelsPerUnit = framing.proj[5] * static_cast<float>(height) / 2;
    gather(shapes, framing);
    sort();
    stage(framing, sight.atmosphere);
    upload();
    draw(sight, framing, veil);
}

// Which mesh each shape takes, how far it is and what it wears. Huge boxes are cut for this view instead.
void WorldPass::gather(const std::vector<const Shape*>& shapes, const Framing& framing) {
    order_.clear();
    banded_.clear();
    for (const Shape* shape : shapes) {
        const GameObject& o = shape->object();
        const Vec3 s = LossyScale(o);
        const float side = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        const float depth = Vec3::Dot(o.transform.position() - framing.eye, framing.forward);
        const bool seeThrough = shape->color.a < 0.999f;
        const int layer = materials_.Layer(*shape, stats_);
        const bool textured = layer >= 0;
        if (shape->kind == ShapeKind::Box && side > kHugeBoxSide) {
            Banded box{seeThrough, depth, shape, s};
            box.layer = layer;
            banded_.push_back(box);
            continue;
        }
        const float radius = depth > 0.1f ? side / 2 * framing.pixelsPerUnit / depth : kCoarseRadiusPixels;
        const std::uint32_t mesh = MeshFor(shape->kind, radius);
        // Opaque shapes near to far, so that hidden pixels fail the depth test before they are shaded;
        // see-through ones far to near, so that they blend in the right order.
        const auto key = static_cast<std::uint32_t>((seeThrough ? 2 * kMeshes : 0) + (textured ? kMeshes : 0) + mesh);
        order_.push_back({key, seeThrough ? -depth : depth, shape, s, layer});
    }
}

// One run per mesh, program and kind of material.
void WorldPass::sort() {
    std::sort(order_.begin(), order_.end(),
              [](const Instance& a, const Instance& b) { return a.key != b.key ? a.key < b.key : a.depth < b.depth; });
    // Opaque huge boxes after the other opaque shapes (they lie mostly behind them), see-through ones far to near.
    std::sort(banded_.begin(), banded_.end(), [](const Banded& a, const Banded& b) {
        return a.seeThrough != b.seeThrough ? b.seeThrough : a.seeThrough ? a.depth > b.depth : a.depth < b.depth;
    });
}

// The instance records in the runs' order, and the huge boxes' faces cut for this view.
void WorldPass::stage(const Framing& framing, const Atmosphere& atmosphere) {
    staged_.clear();
    ranges_.fill({0, 0});
    for (const Instance& in : order_) {
        const Transform& t = in.shape->object().transform;
        auto& range = ranges_[in.key];
        if (range.second == 0) range.first = staged_.size();
        stageRecord(Trs(t.position(), t.rotation(), in.scale), *in.shape, in.layer);
        range.second += kInstanceFloats;
    }
    bandVertices_.clear();
    const FogView fogView{framing.eye, framing.forward, atmosphere.fogStart, atmosphere.fogEnd};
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
        stageRecord(Mat4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, *box.shape, box.layer);
    }
}

void WorldPass::stageRecord(const Mat4& m, const Shape& shape, int layer) {
    staged_.insert(staged_.end(), m.begin(), m.end());
    const Color& c = shape.color;
    staged_.insert(staged_.end(), {c.r, c.g, c.b, c.a});
    const MaterialLook* look = layer >= 0 ? &MaterialAt(static_cast<std::size_t>(layer)) : nullptr;
    staged_.insert(staged_.end(), {static_cast<float>(layer), look ? look->repeatsPerMetre : 0.0f,
                                   shape.glow ? 1.0f : (shape.held ? -1.0f : 0.0f), look ? look->flow : 0.0f});
    ++stats_.shapes;
}

// Everything in one upload, and none when nothing moved; each draw reads its own stretch.
void WorldPass::upload() {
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
    }
}

void WorldPass::draw(const Sight& sight, const Framing& framing, const Veil& veil) {
    setUniforms(sight, framing, veil);
    materials_.Bind();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Closed shapes: faces turned away are never seen. The view's mirror (the engine's forward is +z, GL's
    // is -z) turns the winding over, so the back faces are GL's front ones.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    // The instance attributes read from here.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);

    // Opaque, then see-through.
    glDisable(GL_BLEND);
    drawRuns(0);
    for (const Banded& box : banded_)
        if (!box.seeThrough) drawBanded(box);
    // The sky where the opaque world left the far plane bare, before anything is blended over it.
    if (sight.atmosphere.dome) sky_.Draw(sight.atmosphere, framing.view.data(), framing.proj.data(), veil, stats_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Banded& box : banded_)
        if (box.seeThrough) drawBanded(box);
    drawRuns(1);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
}

void WorldPass::setUniforms(const Sight& sight, const Framing& framing, const Veil& veil) {
    const Atmosphere& atmosphere = sight.atmosphere;
    Vec3 l = atmosphere.lightDirection.normalized();
    const float fogScale = 1.0f / std::max(atmosphere.fogEnd - atmosphere.fogStart, 1e-3f);
    for (const Program& p : programs_) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.uView, 1, GL_FALSE, framing.view.data());
        glUniformMatrix4fv(p.uProj, 1, GL_FALSE, framing.proj.data());
        glUniform3f(p.uLightDir, l.x, l.y, l.z);
        glUniform3f(p.uLight, atmosphere.light.r, atmosphere.light.g, atmosphere.light.b);
        glUniform3f(p.uAmbient, atmosphere.ambient.r, atmosphere.ambient.g, atmosphere.ambient.b);
        glUniform3f(p.uFog, atmosphere.fog.r, atmosphere.fog.g, atmosphere.fog.b);
        glUniform2f(p.uFogRange, atmosphere.fogStart, fogScale);
        glUniform4f(p.uVeil, veil.k[0], veil.k[1], veil.k[2], veil.m);
        // Wrapped to the hour: a float keeps the drift's steps fine however long the game has run.
        glUniform1f(p.uTime, static_cast<float>(std::fmod(sight.time, 3600.0)));
    }
}

// The meshes' runs of one pass (0 opaque, 1 see-through), plain then textured: one instanced draw each.
void WorldPass::drawRuns(std::size_t pass) {
    for (std::size_t textured = 0; textured < 2; ++textured) {
        glUseProgram(programs_[textured].id);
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
}

void WorldPass::drawBanded(const Banded& box) {
    if (box.vertices == 0) return;
    glUseProgram(programs_[box.layer >= 0 ? 1 : 0].id);
    glBindVertexArray(bandVao_);
    InstancesFrom(box.instance);
    glDrawArraysInstanced(GL_TRIANGLES, box.firstVertex, box.vertices, 1);
    ++stats_.drawCalls;
    stats_.triangles += box.vertices / 3;
}

}  // namespace drev::gpu
