#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "gpu/Gl.h"
#include "gpu/GlObjects.h"
#include "gpu/WorldPass.h"

namespace drev::gpu {

// How many samples a pass drew over how many pixels on screen. A phone's GPU pays for every sample.
struct Overdraw {
    long long samples = 0;  // fragments that passed the depth test, at most 255 a pixel
    long long pixels = 0;
    double ratio() const { return pixels > 0 ? static_cast<double>(samples) / static_cast<double>(pixels) : 0; }
};

// Counts the world pass's samples where ES 3.0 has no query that counts them (its occlusion queries only say
// whether any sample passed): the world is drawn once more into a target of its own whose stencil goes up by
// one for every fragment that passes the depth test, then eight full-target draws, one per bit of the
// stencil, add that bit's weight to a cleared colour, which is read back and summed. Made when first used:
// play never counts.
class OverdrawCounter {
public:
    OverdrawCounter() = default;
    OverdrawCounter(const OverdrawCounter&) = delete;

    // Draws `world` through `pass` at width × height and counts it; the framebuffer and viewport bound before
    // are bound again after. False, with the reason, when the context cannot make the counting target.
    bool Count(WorldPass& pass, World& world, int width, int height, GlApi api, Overdraw& out, std::string& error);
    void Delete();
    // Forgets every GPU object without a call to GL: the context that held them is gone.
    void ContextLost();

private:
    bool build(GlApi api, std::string& error);
    bool resize(int width, int height, std::string& error);
    void resolve();

    GLuint program_ = 0, vao_ = 0;
    GLint uWeight_ = -1;
    GLuint fbo_ = 0, colour_ = 0, depthStencil_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace drev::gpu
