/*
 * Paints material pictures into array layers on demand, a layer's number being its material's
 * index. Layer uploads only the full-size level and marks the smaller ones stale, so Bind has to
 * follow the frame's Layer calls to rebuild them. A zero texture name means nothing is allocated,
 * and the next known material starts afresh.
 */
#include "gpu/MaterialArray.h"

#include <cstddef>
#include <utility>

#include "gpu/Materials.h"

namespace drev::gpu {

int MaterialArray::Layer(const Shape& shape, RenderStats& stats) {
    if (shape.material.empty()) return -1;
    const int layer = MaterialIndex(shape.material);
    if (layer < 0) return -1;
    const auto n = MaterialCount();
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
        // Storage for every material and level is reserved at once, down to 1 × 1: the minifying
        // filter needs the full chain.
        for (int level = 0, side = kMaterialSide; side >= 1; ++level, side /= 2)
            glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, side, side, static_cast<GLsizei>(n), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
        // The nearest of the smaller levels, filtered within it: far surfaces do not shimmer, and a pixel
        // pays for one level, not two.
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
        made_.assign(n, false);
    }
    if (!made_[static_cast<std::size_t>(layer)]) {
        const auto picture = MaterialPicture(static_cast<std::size_t>(layer));
        // Binds on whichever unit is active, replacing the array texture bound there.
        glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, kMaterialSide, kMaterialSide, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        picture.data());
        made_[static_cast<std::size_t>(layer)] = true;
        dirty_ = true;
        ++stats.uploads;
    }
    return layer;
}

void MaterialArray::Bind() {
    if (!texture_) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    // The smaller levels once for all the layers made this frame.
    if (std::exchange(dirty_, false)) glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
}

void MaterialArray::Delete() {
    // GL ignores the name 0, so this also works before the first layer is made.
    glDeleteTextures(1, &texture_);
    ContextLost();
}

void MaterialArray::ContextLost() {
    texture_ = 0;
    made_.clear();
}

long long MaterialArray::Bytes() const {
    long long bytes = 0;
    if (texture_) {
        // Counts unpainted layers too; a side of 4 would give (16 + 4 + 1) × 4 = 84 bytes per
        // material.
        for (int side = kMaterialSide; side >= 1; side /= 2)
            bytes += static_cast<long long>(side) * side * 4 * static_cast<long long>(MaterialCount());
    }
    return bytes;
}

}  // namespace drev::gpu
