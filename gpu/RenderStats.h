#pragma once

namespace drev::gpu {

// What the last frame drew and held: every part of the renderer adds to the frame's counts.
struct RenderStats {
    int drawCalls = 0;
    int shapes = 0;
    int uiQuads = 0;
    int veils = 0;               // plain full-target images folded into the colours beneath
    int textures = 0;            // pictures of Image::texture held on the GPU
    int uploads = 0;             // buffers sent this frame
    long long triangles = 0;     // sent to be drawn, the world's and the interface's
    long long textureBytes = 0;  // held on the GPU at the frame's end, with their smaller levels
};

}  // namespace drev::gpu
