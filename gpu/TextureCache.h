#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/ui/Texture.h"
#include "gpu/Gl.h"
#include "gpu/RenderStats.h"
#include "gpu/WorldPass.h"

namespace drev::gpu {

// A sprite's picture on the GPU.
struct SpriteTexture {
    GLuint texture = 0;  // 0: drawn as a plain rectangle
    float border = 0;    // a share of the picture's side kept unstretched at each edge
    long long bytes = 0;
};

// The interface's textures, each made the first time it is drawn: sprites by name (drawn in code, or a
// preview's small world drawn once off screen through the world pass) and the pictures of `Image::texture`,
// uploaded once per texture (keyed by the object, held weakly) and freed the frame after the last image
// lets go of them.
class TextureCache {
public:
    TextureCache(WorldPass& world, RenderStats& stats) : world_(world), stats_(stats) {}
    TextureCache(const TextureCache&) = delete;

    void Build();
    void Delete();
    // Forgets every texture without a call to GL: the context that held them is gone. Sprites are drawn
    // again from their names and pictures uploaded again from their textures, as met.
    void ContextLost();
    // Low memory: frees the sprites', pictures' and previews' textures, each made again when next drawn.
    void Drop();

    // The sprite of a name; a texture of 0 for none ("" or a name with no picture, which the log hears of).
    const SpriteTexture& Sprite(const std::string& name);
    // The texture of a picture; 0 for none or one with too few pixels.
    GLuint Picture(const std::shared_ptr<const Texture>& texture);
    // Frees the pictures whose textures have gone.
    void Sweep();
    int pictures() const { return static_cast<int>(pictures_.size()); }
    // Held on the GPU: the white texture, the sprites and the pictures.
    long long Bytes() const;

private:
    struct HeldPicture {
        GLuint texture = 0;
        std::weak_ptr<const Texture> source;
    };
    // A picture of a small world of its own ("preview:env/2", "preview:gun/5") drawn once off screen.
    SpriteTexture preview(const std::string& name);

    WorldPass& world_;
    RenderStats& stats_;
    GLuint white_ = 0;
    std::map<std::string, SpriteTexture> sprites_;
    std::unordered_map<const Texture*, HeldPicture> pictures_;
};

}  // namespace drev::gpu
