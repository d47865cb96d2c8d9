/*
 * Measures overdraw by letting the stencil buffer tally fragments and then turning that tally into
 * a colour that can be read back. Count drives it all: it saves the caller's framebuffer and
 * viewport, has build and resize make whatever is still missing, draws the world, calls resolve
 * and sums the bytes. The GL names double as state, zero meaning not made yet, so Delete and
 * ContextLost make the next Count start afresh.
 */
#include "gpu/OverdrawCounter.h"

#include <cstddef>

namespace drev::gpu {

namespace {

// One triangle over the whole target, from the vertex's number alone.
constexpr const char* kCoverVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The weight goes to all four channels, though Count sums only red.
constexpr const char* kWeightFragment = R"(
uniform float uWeight;
out vec4 oColor;
void main() {
    oColor = vec4(uWeight);
}
)";

}  // namespace

bool OverdrawCounter::build(GlApi api, std::string& error) {
    program_ = LinkProgram(api, kCoverVertex, kWeightFragment, error);
    if (!program_) return false;
    uWeight_ = glGetUniformLocation(program_, "uWeight");
    glGenVertexArrays(1, &vao_);  // a core context draws only with one bound, though it holds nothing
    return true;
}

bool OverdrawCounter::resize(int width, int height, std::string& error) {
    // Storage is replaced only when the size changes; the three names are made once and kept.
    if (fbo_ && width == width_ && height == height_) return true;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colour_);
        glGenRenderbuffers(1, &depthStencil_);
    }
    width_ = width;
    height_ = height;
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    error = "the counting target is not complete";
    return false;
}

// An empty size succeeds with zero counts and no GL call. On failure the counts stay zero too, and
// the caller's bindings are still put back, since resize may have bound its own framebuffer.
bool OverdrawCounter::Count(WorldPass& pass, World& world, int width, int height, GlApi api, Overdraw& out,
                            std::string& error) {
    out = {};
    if (width <= 0 || height <= 0) return true;
    GLint frame = 0, viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frame);
    glGetIntegerv(GL_VIEWPORT, viewport);
    bool ok = (program_ || build(api, error)) && resize(width, height, error);
    if (ok) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, width, height);
        // glClear obeys the stencil mask, so all eight bits must be writable or old counts would
        // survive.
        glStencilMask(0xff);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        // Every fragment that passes the depth test, opaque, see-through or sky, adds one.
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 0, 0xff);
        // GL_INCR stops at 255 instead of wrapping to 0, so a very busy pixel is undercounted but
        // never reads as empty.
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        // The count holds only if the pass leaves this framebuffer and the stencil state in place;
        // resolve too draws into whatever is bound.
        pass.DrawWorld(world, width, height, Veil{});
        resolve();
        pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        for (std::size_t i = 0; i < pixels_.size(); i += 4) out.samples += pixels_[i];
        out.pixels = static_cast<long long>(width) * height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frame));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return ok;
}

// The stencil's counts into the colour: each bit's weight added where that bit is set.
void OverdrawCounter::resolve() {
    // The counts must survive all eight draws, so nothing may change the stencil from here on.
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glUseProgram(program_);
    glBindVertexArray(vao_);
    for (GLuint bit = 0; bit < 8; ++bit) {
        // Passes where this bit of the count is set. A count of 5 passes for bits 0 and 2, adding
        // 1/255 and 4/255, which the 8-bit channel gives back as the byte 5.
        glStencilFunc(GL_EQUAL, static_cast<GLint>(1u << bit), 1u << bit);
        glUniform1f(uWeight_, static_cast<float>(1u << bit) / 255.0f);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
}

void OverdrawCounter::Delete() {
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depthStencil_);
    ContextLost();
}

void OverdrawCounter::ContextLost() {
    program_ = vao_ = fbo_ = colour_ = depthStencil_ = 0;
    width_ = height_ = 0;
}

}  // namespace drev::gpu
