#pragma once

#include <cstdint>
#include <vector>

#include "gpu/Gl.h"

namespace drev::gpu {

// Where a frame is drawn: a framebuffer of its own, so that the last frame can be read back (screenshots)
// whatever the window did with its own buffers.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    // Resizes, or makes its buffers again once the context that held them is gone.
    void Resize(int width, int height);
    // The context went with its buffers: forgotten without a call to GL, made again by the next Resize.
    void ContextLost() { fbo_ = colour_ = depth_ = 0; }
    void Bind() const;
    // Copies to the window's framebuffer (scaled to its size).
    void BlitToWindow(int windowWidth, int windowHeight) const;
    // RGBA rows, top row first.
    std::vector<std::uint8_t> ReadPixels() const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace drev::gpu
