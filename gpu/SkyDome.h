#pragma once

#include <string>

#include "gpu/Atmosphere.h"
#include "gpu/Gl.h"
#include "gpu/GlObjects.h"
#include "gpu/RenderStats.h"
#include "gpu/Veil.h"

namespace drev::gpu {

// The sky of Sky.h on the GPU: its program and mesh in the current context, and its draw where the opaque
// world left the far plane bare.
class SkyDome {
public:
    SkyDome() = default;
    SkyDome(const SkyDome&) = delete;

    // False with the reason when the context cannot run its program.
    bool Build(GlApi api, std::string& error);
    void Delete();
    // Forgets its GPU objects without a call to GL: the context that held them is gone.
    void ContextLost();
    // The dome, the stars of a clear night and the sun's disc and halo, as `atmosphere` has them, through the
    // world's view and projection (column-major 4 × 4), under `veil`.
    void Draw(const Atmosphere& atmosphere, const float* viewMatrix, const float* projMatrix, const Veil& veil,
              RenderStats& stats) const;

private:
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei dome_ = 0, disc_ = 0, stars_ = 0;
    GLint uView_ = -1, uProj_ = -1, uHorizon_ = -1, uZenith_ = -1, uSunDir_ = -1, uSun_ = -1, uHalo_ = -1, uDisc_ = -1,
          uVeil_ = -1;
};

}  // namespace drev::gpu
