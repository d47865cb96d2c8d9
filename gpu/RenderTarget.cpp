/*
 * An offscreen colour and depth target that can be drawn into, stretched onto the window or read
 * back as a picture. Resize must run before the other methods, since it makes the GL objects and
 * fixes the size they all use.
 */
#include "gpu/RenderTarget.h"

#include <algorithm>
#include <cstddef>

namespace drev::gpu {

RenderTarget::~RenderTarget() {
    // A target that was never sized makes no GL call here; otherwise the context must still be
    // current.
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

// Sizes below 1 are raised to 1. A real resize leaves this framebuffer bound but an unchanged size
// returns early without binding, so callers still need Bind.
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
    // Only colour is copied: GL allows linear filtering for colour but not for depth.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Leaves this target bound for reading.
std::vector<std::uint8_t> RenderTarget::ReadPixels() const {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; pictures start at the top.
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> flipped(rows.size());
    // Row y lands at height - 1 - y: of three rows, 0 goes to 2, 1 stays and 2 goes to 0.
    for (int y = 0; y < height_; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride), stride,
                    flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height_ - 1 - y) * stride));
    return flipped;
}

}  // namespace drev::gpu
