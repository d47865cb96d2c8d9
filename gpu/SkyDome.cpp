/*
 * Puts the sky's program and mesh on the GPU and draws them in up to three calls from one vertex
 * array: the dome, the stars over it, then the disc. Build keeps the index count of each part and
 * Draw turns the counts into offsets, so both rely on the order in which BuildSkyMesh lays the
 * parts out. Draw leaves the depth test as it finds it, and needs it on for the world to hide the
 * sky.
 */
#include "gpu/SkyDome.h"

#include <cstdint>

#include "gpu/Sky.h"

namespace drev::gpu {

bool SkyDome::Build(GlApi api, std::string& error) {
    program_ = LinkProgram(api, kSkyVertex, kSkyFragment, error);
    if (!program_) return false;
    uView_ = glGetUniformLocation(program_, "uView");
    uProj_ = glGetUniformLocation(program_, "uProj");
    uHorizon_ = glGetUniformLocation(program_, "uHorizon");
    uZenith_ = glGetUniformLocation(program_, "uZenith");
    uSunDir_ = glGetUniformLocation(program_, "uSunDir");
    uSun_ = glGetUniformLocation(program_, "uSun");
    uHalo_ = glGetUniformLocation(program_, "uHalo");
    uDisc_ = glGetUniformLocation(program_, "uDisc");
    uVeil_ = glGetUniformLocation(program_, "uVeil");

    const SkyMesh sky = BuildSkyMesh();
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sky.vertices.size() * sizeof(float)), sky.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glGenBuffers(1, &ibo_);
    // The vertex array records this binding, so it is made while vao_ is bound, and Draw has to
    // bind vao_ alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sky.indices.size() * sizeof(std::uint16_t)),
                 sky.indices.data(), GL_STATIC_DRAW);
    dome_ = static_cast<GLsizei>(sky.domeIndices);
    disc_ = static_cast<GLsizei>(sky.discIndices);
    stars_ = static_cast<GLsizei>(sky.starIndices);
    glBindVertexArray(0);
    return true;
}

void SkyDome::Delete() {
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    ContextLost();
}

void SkyDome::ContextLost() { program_ = vao_ = vbo_ = ibo_ = 0; }

void SkyDome::Draw(const Atmosphere& a, const float* viewMatrix, const float* projMatrix, const Veil& veil,
                   RenderStats& stats) const {
    // The dome's triangles wind anticlockwise as seen from outside, and the eye is inside.
    glDisable(GL_CULL_FACE);
    // The parts share one depth, so a dome that wrote it would make the stars and the disc fail a
    // less-than test.
    glDepthMask(GL_FALSE);
    glUseProgram(program_);
    glUniformMatrix4fv(uView_, 1, GL_FALSE, viewMatrix);
    glUniformMatrix4fv(uProj_, 1, GL_FALSE, projMatrix);
    // The horizon is the fog's colour, so that the far ground and the sky meet without a seam.
    glUniform3f(uHorizon_, a.fog.r, a.fog.g, a.fog.b);
    glUniform3f(uZenith_, a.zenith.r, a.zenith.g, a.zenith.b);
    // Each layer takes the veil before blending, which equals veiling the blend. With m = 0.5 and
    // k = 0.1, a colour of 1 at alpha 0.25 over 0.2 gives 0.25 × 0.6 + 0.75 × 0.2 = 0.3, as does
    // 0.4 × 0.5 + 0.1.
    glUniform4f(uVeil_, veil.k[0], veil.k[1], veil.k[2], veil.m);
    glUniform1f(uDisc_, 0);
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, dome_, GL_UNSIGNED_SHORT, nullptr);
    ++stats.drawCalls;
    stats.triangles += dome_ / 3;
    // The stars first: the moon and its halo go over them.
    if (a.stars) {
        glUniform4f(uSun_, 0.9f, 0.92f, 1, 0);
        glUniform1f(uDisc_, 2);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The offset is in bytes: 2016 dome and 300 disc indices of 2 bytes each put the first
        // star at 4632.
        glDrawElements(GL_TRIANGLES, stars_, GL_UNSIGNED_SHORT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(dome_ + disc_) * sizeof(std::uint16_t)));
        ++stats.drawCalls;
        stats.triangles += stars_ / 3;
    }
    // Either one is enough: with radius 0, rings 1 and 2 fall on the centre and just the halo is
    // left.
    if (a.sunRadius > 0 || a.haloStrength > 0) {
        const Vec3 d = a.sunDirection.normalized();
        glUniform3f(uSunDir_, d.x, d.y, d.z);
        glUniform4f(uSun_, a.sun.r, a.sun.g, a.sun.b, a.sunRadius);
        glUniform2f(uHalo_, a.haloRadius, a.haloStrength);
        glUniform1f(uDisc_, 1);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawElements(GL_TRIANGLES, disc_, GL_UNSIGNED_SHORT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(dome_) * sizeof(std::uint16_t)));
        ++stats.drawCalls;
        stats.triangles += disc_ / 3;
    }
    // Fixed values, not those found on entry: a caller that wants blending on or culling off has
    // to set them again.
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

}  // namespace drev::gpu
