#pragma once

#include <vector>

#include "engine/render/Shape.h"
#include "gpu/Gl.h"
#include "gpu/RenderStats.h"

namespace drev::gpu {

// Every material's picture (Materials.h) as a layer of one mipmapped array texture, each layer made when a
// shape first wears it: shapes of any material draw together.
class MaterialArray {
public:
    MaterialArray() = default;
    MaterialArray(const MaterialArray&) = delete;

    // The layer of a shape's material, made first if it is not yet (an upload in `stats`); -1 to draw it plain.
    int Layer(const Shape& shape, RenderStats& stats);
    // Binds the array to texture unit 0, with its smaller levels made for the layers made since, if any.
    void Bind();
    // Frees the texture; the layers are made again from their seeds as shapes wear them.
    void Delete();
    // Forgets the texture without a call to GL: the context that held it is gone.
    void ContextLost();
    // Held on the GPU, with the smaller levels.
    long long Bytes() const;

private:
    GLuint texture_ = 0;
    std::vector<bool> made_;
    bool dirty_ = false;  // layers made since the smaller levels were
};

}  // namespace drev::gpu
