/*
 * Gives the interface GL textures on demand and keeps them for later draws. A sprite name is
 * looked up in one map and, on a miss, is either painted from code or rendered off screen by the
 * world pass; a picture object is looked up in a second map by its address and uploaded from its
 * pixels. Both lookups can give texture 0, which callers must accept. Creation, lookup and freeing
 * call GL, so they need a current context; after a lost one, the names are forgotten without being
 * deleted.
 */
#include "gpu/TextureCache.h"

#include <cstddef>
#include <cstdint>

#include "engine/core/Log.h"
#include "gpu/GlObjects.h"
#include "gpu/Previews.h"
#include "gpu/Sprites.h"

namespace drev::gpu {

void TextureCache::Build() {
    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, GL_RGBA8, GL_RGBA, whitePixel, false);
}

// Drop leaves the white texture alone, so it is deleted here; ContextLost then zeroes its name. GL
// ignores deletion of name 0, which makes a second call harmless.
void TextureCache::Delete() {
    glDeleteTextures(1, &white_);
    Drop();
    ContextLost();
}

void TextureCache::ContextLost() {
    white_ = 0;
    sprites_.clear();
    pictures_.clear();
}

void TextureCache::Drop() {
    for (auto& [name, s] : sprites_)
        if (s.texture) glDeleteTextures(1, &s.texture);
    for (auto& [key, p] : pictures_) glDeleteTextures(1, &p.texture);
    sprites_.clear();
    pictures_.clear();
}

// The reference points into a std::map node, so later insertions leave it valid; Drop, Delete and
// ContextLost end its life.
const SpriteTexture& TextureCache::Sprite(const std::string& name) {
    static const SpriteTexture plain{};
    if (name.empty()) return plain;
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        SpriteTexture s;
        if (name.starts_with("preview:")) {
            s = preview(name);
        } else if (auto picture = SpritePicture(name)) {
            s.texture = MakeTexture(picture->width, picture->height, GL_RGBA8, GL_RGBA, picture->rgba.data(), true);
            // A share of the width, so 8 texels of 64 give 0.125.
            s.border = static_cast<float>(picture->border) / static_cast<float>(picture->width);
            s.bytes = static_cast<long long>(picture->width) * picture->height * 4;
        } else {
            Log::Write("Sprite \"" + name + "\" has no picture; drawn as a plain rectangle");
        }
        // Failures are stored too, with texture 0: the name is not tried or logged again until the
        // map is cleared.
        it = sprites_.emplace(name, s).first;
    }
    return it->second;
}

SpriteTexture TextureCache::preview(const std::string& name) {
    SpriteTexture sprite;
    auto scene = BuildPreview(name);
    if (!scene) {
        Log::Write("Sprite \"" + name + "\" names no preview; drawn as a plain rectangle");
        return sprite;
    }
    // Drawn in the middle of a frame's gathering, into a target of its own: the frame's own is given back.
    GLint frame = 0, viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frame);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const RenderStats frameStats = stats_;
    GLuint fbo = 0, depth = 0;
    glGenTextures(1, &sprite.texture);
    glBindTexture(GL_TEXTURE_2D, sprite.texture);
    // Null data only reserves storage; the mipmapped filter below needs the smaller levels made
    // after drawing.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, scene->width, scene->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, scene->width, scene->height);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sprite.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, scene->width, scene->height);
        const Color b = scene->backdrop;
        glClearColor(b.r, b.g, b.b, 1);
        // glClear leaves depth untouched while depth writes are masked off.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Sight sight;
        sight.eye = scene->eye;
        sight.rotation = scene->rotation;
        sight.fieldOfView = scene->fieldOfView;
        sight.atmosphere = scene->atmosphere;
        // The default veil multiplies by 1 and adds 0, so no dimming of the current frame is baked
        // into the kept picture.
        world_.DrawShapes(sight, scene->shapes, scene->width, scene->height, Veil{});
        glBindTexture(GL_TEXTURE_2D, sprite.texture);
        glGenerateMipmap(GL_TEXTURE_2D);
        // A full mipmap chain adds about a third: 256 by 256 is 262144 bytes at the top level and
        // 349525 in all.
        sprite.bytes = static_cast<long long>(scene->width) * scene->height * 4 * 4 / 3;
    } else {
        Log::Write("The picture \"" + name + "\" cannot be drawn off screen; drawn as a plain rectangle");
        glDeleteTextures(1, &sprite.texture);
        sprite.texture = 0;
    }
    // The frame's target is bound again before the temporary one is deleted, since deleting a
    // bound framebuffer would switch the binding to 0.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frame));
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &depth);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // What the preview drew is its own: the frame's counts go on from where they were, and the preview's
    // instances left in the buffer are sent again by the frame that follows.
    stats_ = frameStats;
    ++stats_.uploads;
    return sprite;
}

GLuint TextureCache::Picture(const std::shared_ptr<const Texture>& texture) {
    // Signs are checked before the casts, as a negative size would become a huge unsigned one. A 2
    // by 2 picture needs at least 16 bytes.
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->pixels.size() <
            static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) * 4)
        return 0;
    auto it = pictures_.find(texture.get());
    // The same address under a picture that went is a new picture.
    if (it != pictures_.end() && it->second.source.lock() == texture) return it->second.texture;
    // An entry that gets here belongs to an earlier object at this address, so its texture is
    // freed before the new upload takes the key.
    if (it != pictures_.end()) {
        glDeleteTextures(1, &it->second.texture);
        pictures_.erase(it);
    }
    GLuint t = MakeTexture(texture->width, texture->height, GL_RGBA8, GL_RGBA, texture->pixels.data(), true);
    pictures_.emplace(texture.get(), HeldPicture{t, texture});
    return t;
}

void TextureCache::Sweep() {
    for (auto it = pictures_.begin(); it != pictures_.end();)
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.texture);
            // Erasing invalidates this iterator, so the loop goes on from the one erase returns.
            it = pictures_.erase(it);
        } else {
            ++it;
        }
}

long long TextureCache::Bytes() const {
    long long bytes = 4;  // white
    for (const auto& [name, s] : sprites_) bytes += s.bytes;
    // Sizes come from the living source; an entry whose source has gone adds nothing while it
    // waits for Sweep.
    for (const auto& [key, p] : pictures_)
        if (auto t = p.source.lock()) bytes += static_cast<long long>(t->width) * t->height * 4;
    return bytes;
}

}  // namespace drev::gpu
