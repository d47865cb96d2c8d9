#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Shape.h"
#include "gpu/Atmosphere.h"
#include "gpu/Gl.h"
#include "gpu/GlObjects.h"
#include "gpu/MaterialArray.h"
#include "gpu/RenderStats.h"
#include "gpu/SkyDome.h"
#include "gpu/Veil.h"

namespace drev::gpu {

// Where the world is seen from, and in what air.
struct Sight {
    Vec3 eye;
    Quat rotation;
    float fieldOfView = 60;
    Atmosphere atmosphere;
    double time = 0;  // seconds, for surfaces that move
};

// The 3D world from its shapes: unit meshes scaled by their transforms, one instanced draw per mesh, program
// and kind of material, lit by one light with fog by view depth, then the sky where the opaque world left
// the far plane bare.
//
// Built for a software rasteriser, whose cost is per pixel and per triangle: light and fog are worked out
// per vertex (huge boxes are cut finer for it), round shapes small on screen use coarse meshes, and opaque
// shapes go front to back. A frame's shapes are gathered (mesh, depth, material), sorted, staged as
// instance records, uploaded (not at all when nothing changed) and drawn.
class WorldPass {
public:
    explicit WorldPass(RenderStats& stats) : stats_(stats) {}
    WorldPass(const WorldPass&) = delete;

    // Programs, meshes and buffers in the current context; false with the reason when it cannot run them.
    bool Build(GlApi api, std::string& error);
    void Delete();
    // Forgets every GPU object without a call to GL: the context that held them is gone.
    void ContextLost();
    // Low memory: frees the materials' pictures, made again as shapes wear them.
    void DropMaterials() { materials_.Delete(); }
    // Clears the bound framebuffer and draws the world's shapes through its main camera, in the air of its
    // first shown environment, under `veil`.
    void DrawWorld(World& world, int width, int height, const Veil& veil);
    // `shapes` seen from `sight` into the bound framebuffer, with the sky when its air has one.
    void DrawShapes(const Sight& sight, const std::vector<const Shape*>& shapes, int width, int height,
                    const Veil& veil);
    // The materials' pictures held on the GPU.
    long long TextureBytes() const { return materials_.Bytes(); }

private:
    using Mat4 = std::array<float, 16>;  // column-major, as GL reads it
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    // The world's programs: plain colours, and colours over a material's picture.
    struct Program {
        GLuint id = 0;
        GLint uView = -1, uProj = -1, uLightDir = -1, uLight = -1, uAmbient = -1, uFog = -1, uFogRange = -1, uVeil = -1,
              uTime = -1;
    };
    // The sight worked out for one draw.
    struct Framing {
        Mat4 view, proj;
        Vec3 eye, forward;
        float pixelsPerUnit;  // at a depth of one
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
    static constexpr std::size_t kMeshes = 8;

    void buildMeshes();
    // The steps of DrawShapes.
    void gather(const std::vector<const Shape*>& shapes, const Framing& framing);
    void sort();
    void stage(const Framing& framing, const Atmosphere& atmosphere);
    void stageRecord(const Mat4& m, const Shape& shape, int layer);
    void upload();
    void draw(const Sight& sight, const Framing& framing, const Veil& veil);
    void setUniforms(const Sight& sight, const Framing& framing, const Veil& veil);
    void drawRuns(std::size_t pass);
    void drawBanded(const Banded& box);

    RenderStats& stats_;
    std::array<Program, 2> programs_{};  // plain, textured
    std::array<Mesh, kMeshes> meshes_{};
    GLuint instanceVbo_ = 0;
    GLuint bandVao_ = 0, bandVbo_ = 0;
    SkyDome sky_;
    MaterialArray materials_;
    std::vector<const Shape*> shapes_;  // the world's, while it is drawn
    std::vector<Component*> scratch_;
    std::vector<Instance> order_;
    std::vector<Banded> banded_;
    std::vector<float> bandVertices_, uploadedBands_;
    std::vector<float> staged_, uploadedInstances_;
    // Floats, first and count: see-through or not, then textured or not, then the mesh.
    std::array<std::pair<std::size_t, std::size_t>, 4 * kMeshes> ranges_{};
};

}  // namespace drev::gpu
