#include "gpu/InterfacePass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

#include "engine/physics/Physics.h"
#include "engine/ui/HitTest.h"
#include "kit/CameraController.h"
#include "kit/Player.h"

namespace drev::gpu {

namespace {

Color Tinted(Color c, float rgb, float alpha) { return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * alpha}; }

}  // namespace

bool InterfacePass::Build(GlApi api, std::string& error) {
    if (!batch_.Build(api, error)) return false;
    // The glyphs laid out so far, whole: a new context has none of them.
    atlas_ = MakeTexture(Font::kAtlasSize, Font::kAtlasSize, GL_R8, GL_RED, font_.atlas().data(), false);
    return true;
}

void InterfacePass::Delete() {
    batch_.Delete();
    glDeleteTextures(1, &atlas_);
    atlas_ = 0;
}

void InterfacePass::ContextLost() {
    batch_.ContextLost();
    atlas_ = 0;
}

bool InterfacePass::LoadFont(const std::filesystem::path& path, std::string& error, const FileReader& read) {
    fontReady_ = font_.Load(path, error, read);
    return fontReady_;
}

void InterfacePass::Gather(World& world, const Screen& screen, int width, int height, const PointerView& pointer) {
    screen_ = screen;
    width_ = width;
    height_ = height;
    veilsOff_ = false;
    batch_.Clear();
    drawCrosshair(world);
    drawCanvases(world, pointer);
}

void InterfacePass::Submit() {
    if (batch_.empty()) return;
    if (auto [first, last] = font_.TakeDirtyRows(); last > first) {
        glBindTexture(GL_TEXTURE_2D, atlas_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, Font::kAtlasSize, last - first, GL_RED, GL_UNSIGNED_BYTE,
                        font_.atlas().data() + static_cast<std::size_t>(first) * Font::kAtlasSize);
    }
    batch_.Draw(width_, height_);
}

void InterfacePass::drawCrosshair(World& world) {
    auto* controller = static_cast<kit::CameraController*>(world.FirstOfType(TypeOf<kit::CameraController>()));
    if (!controller || !controller->isActiveAndEnabled() || controller->crosshair) return;  // an image draws itself
    Ref<kit::Player> player = controller->player();
    if (!player || !player->isActiveAndEnabled()) return;
    // Its size follows the interface's one scale.
    const float side = player->crosshairSize * controller->crosshairPixels *
                       ui::LayoutScale(ui::LayoutArea(screen_, 0));
    const float thick = std::max(2.0f, side / 12);
    // At the middle of what the camera draws, where its shots go.
    Ref<Camera> camera = Camera::main();
    const Vec2 middle = camera ? camera->PixelRect(width_, height_).center()
                               : Vec2{static_cast<float>(width_) / 2, static_cast<float>(height_) / 2};
    const float cx = middle.x, cy = middle.y;
    const Color c = player->reticleColor;
    if (c.a <= 0) return;
    batch_.Use(Look::Solid, 0);
    // Four arms round an open centre, in the reticle's colour: what it rests on shows through.
    const float gap = side * 0.18f, arm = side / 2 - gap;
    batch_.Quad({cx - side / 2, cy - thick / 2, arm, thick}, 0, 0, 1, 1, c);
    batch_.Quad({cx + gap, cy - thick / 2, arm, thick}, 0, 0, 1, 1, c);
    batch_.Quad({cx - thick / 2, cy - side / 2, thick, arm}, 0, 0, 1, 1, c);
    batch_.Quad({cx - thick / 2, cy + gap, thick, arm}, 0, 0, 1, 1, c);
}

void InterfacePass::drawCanvases(World& world, const PointerView& pointer) {
    // The order presses are tested in, bottom first.
    ui::CanvasesInDrawingOrder(world, canvases_, scratch_);
    for (Canvas* canvas : canvases_) {
        const GameObject& root = canvas->object();
        // The groups above the canvas; its own and those below are applied on the way down.
        auto parent = root.parent();
        drawElement(root, ui::FrameOf(root, screen_), root, parent ? ui::EffectiveAlpha(*parent) : 1.0f, pointer);
    }
}

void InterfacePass::drawElement(const GameObject& o, const ui::Frame& frame, const GameObject& root, float alpha,
                                const PointerView& pointer) {
    if (!o.activeInHierarchy() || o.isDestroying()) return;
    if (&o != &root && o.GetComponent<Canvas>()) return;  // drawn in its own turn
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) alpha *= g->alpha;
    if (alpha <= 0) return;  // nothing below shows
    if (o.GetComponent<RectTransform>()) {
        const Rect rect = frame.placed;
        // The look of a button or toggle: normal, held under the pointer, or not pressable.
        float rgb = 1, a = 1;
        auto button = o.GetComponent<Button>();
        auto toggle = o.GetComponent<Toggle>();
        if (button || toggle) {
            bool usable = button ? button->enabled() && button->interactable
                                 : toggle->enabled() && toggle->interactable;
            usable = usable && ui::GroupsInteractable(o);
            if (!usable) {
                rgb = 0.5f;
                a = 0.65f;
            } else if (pointer.pressed == &o) {
                rgb = 0.7f;
            }
        }
        if (auto image = o.GetComponent<Image>(); image && image->enabled()) {
            Color c = Tinted(image->color, rgb, a * alpha);
            if (c.a > 0) drawImage(*image, rect, frame.design, frame.scale, c);
        }
        if (toggle && a * alpha > 0) {
            const float side = std::min(rect.height * 0.6f, rect.width * 0.3f);
            Rect box{rect.x + rect.height * 0.2f, rect.y + (rect.height - side) / 2, side, side};
            batch_.Use(Look::Solid, 0);
            batch_.Quad(box, 0, 0, 1, 1, Tinted({0.9f, 0.9f, 0.9f, 1}, rgb, a * alpha));
            Rect inner{box.x + side * 0.2f, box.y + side * 0.2f, side * 0.6f, side * 0.6f};
            batch_.Quad(inner, 0, 0, 1, 1,
                        Tinted(toggle->isOn() ? Color{0.15f, 0.7f, 0.25f, 1} : Color{0.2f, 0.2f, 0.22f, 1}, rgb,
                               a * alpha));
        }
        if (auto text = o.GetComponent<Text>(); text && text->enabled()) drawText(*text, rect, frame.scale, alpha);
    }
    for (const auto& child : o.children())
        if (child) drawElement(*child, ui::ChildFrame(frame, *child), root, alpha, pointer);
}

void InterfacePass::drawImage(const Image& image, const Rect& px, const Rect& design, float scale, Color tint) {
    const float fill = image.fillAmount();
    if (fill <= 0) return;
    // A picture of its own (a promotion's), else the sprite drawn in code, else a plain colour.
    GLuint texture = textures_.Picture(image.texture);
    const bool picture = texture != 0;
    float border = 0;
    if (!picture) {
        const SpriteTexture& s = textures_.Sprite(image.sprite);
        texture = s.texture;
        border = s.border;
    }
    if (!texture && fill >= 1 && !veilsOff_ && px.x <= 0 && px.y <= 0 &&
        px.x + px.width >= static_cast<float>(width_) && px.y + px.height >= static_cast<float>(height_)) {
        // A veil over the whole target: folded into the colours beneath instead of blended over each pixel.
        Veil v;
        v.m = 1 - tint.a;
        v.k[0] = tint.r * tint.a, v.k[1] = tint.g * tint.a, v.k[2] = tint.b * tint.a;
        batch_.AddVeil(v);
        return;
    }
    batch_.Use(texture ? Look::Sprite : Look::Solid, texture);
    if (fill >= 1 && border > 0) {
        // Rims and corners as drawn, at the interface's scale.
        batch_.Sliced(px, border, border * 64 * 0.6f * scale, tint);
        return;
    }
    // A picture's rows run from the top, a sprite's (as GL's) from the bottom.
    float vBottom = picture ? 1.0f : 0.0f, vTop = picture ? 0.0f : 1.0f;
    if (texture && fill >= 1 && image.fillMethod != FillMethod::Radial360 && design.width > 0 && design.height > 0 &&
        px.width > 0 && px.height > 0) {
        // A picture stretched with the screen keeps the shape it was designed in: it covers its place and
        // the overflow on the longer side is cut off evenly.
        const float designed = design.width / design.height, placed = px.width / px.height;
        if (std::fabs(placed / designed - 1) > 0.01f) {
            float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
            if (placed > designed) {
                const float f = designed / placed;
                v0 = (1 - f) / 2, v1 = (1 + f) / 2;
            } else {
                const float f = placed / designed;
                u0 = (1 - f) / 2, u1 = (1 + f) / 2;
            }
            batch_.Quad(px, u0, vBottom + (vTop - vBottom) * v0, u1, vBottom + (vTop - vBottom) * v1, tint);
            return;
        }
    }
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            batch_.Quad({px.x, px.y, px.width * fill, px.height}, 0, vBottom, fill, vTop, tint);
            return;
        case FillMethod::Vertical:
            batch_.Quad({px.x, px.y, px.width, px.height * fill}, 0, vBottom, 1, vBottom + (vTop - vBottom) * fill,
                        tint);
            return;
        case FillMethod::Radial360: break;
    }
    drawRadial(px, fill, picture, tint);
}

void InterfacePass::drawRadial(const Rect& px, float fill, bool picture, Color tint) {
    // Through the rectangle's corners where the turn passes them.
    const float tau = 2 * std::numbers::pi_v<float>;
    const float end = fill * tau;
    angles_.clear();
    for (int i = 0; i <= 48; ++i) angles_.push_back(end * static_cast<float>(i) / 48);
    const float corner = std::atan2(px.width, px.height);
    for (float a : {corner, tau / 2 - corner, tau / 2 + corner, tau - corner})
        if (a < end) angles_.push_back(a);
    std::sort(angles_.begin(), angles_.end());
    auto edge = [&](float a, float& u, float& v) {
        float dx = std::sin(a), dy = std::cos(a);
        float t = 1.0f / std::max(std::fabs(dx) / 0.5f, std::fabs(dy) / 0.5f);
        u = 0.5f + dx * t;
        v = 0.5f + dy * t;
    };
    auto at = [&](float u, float v) {
        batch_.Vertex(px.x + u * px.width, px.y + v * px.height, u, picture ? 1 - v : v, tint);
    };
    for (std::size_t i = 0; i + 1 < angles_.size(); ++i) {
        float u0, v0, u1, v1;
        edge(angles_[i], u0, v0);
        edge(angles_[i + 1], u1, v1);
        at(0.5f, 0.5f);
        at(u0, v0);
        at(u1, v1);
    }
    batch_.CountPiece();
}

void InterfacePass::drawText(const Text& text, const Rect& px, float scale, float alpha) {
    if (!fontReady_ || text.text.empty()) return;
    const int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    const Color c{text.color.r, text.color.g, text.color.b, text.color.a * alpha};
    if (c.a <= 0) return;
    auto placed = font_.Layout(text.text, pixels, px);
    batch_.Use(Look::Glyph, atlas_);
    constexpr float inv = 1.0f / Font::kAtlasSize;
    auto glyphs = [&](float dx, float dy, Color colour) {
        for (const PlacedGlyph& g : placed) {
            // The atlas's first row sits at v = 0 and the bitmap's top row is its first: v runs downwards.
            float u0 = static_cast<float>(g.glyph.x) * inv, u1 = static_cast<float>(g.glyph.x + g.glyph.width) * inv;
            float vTop = static_cast<float>(g.glyph.y) * inv,
                  vBottom = static_cast<float>(g.glyph.y + g.glyph.height) * inv;
            batch_.Quad({g.screen.x + dx, g.screen.y + dy, g.screen.width, g.screen.height}, u0, vBottom, u1, vTop,
                        colour);
        }
    };
    if (const Color o{text.outline.r, text.outline.g, text.outline.b, text.outline.a * alpha}; o.a > 0) {
        // Eight copies round the glyphs, their reach a share of the type's size so that the rim scales with the
        // interface: 2 pixels for the 28-pixel type at the reference size, never under 1.
        const float d = std::max(1.0f, std::round(static_cast<float>(pixels) / 14));
        for (const auto& [dx, dy] :
             {std::pair{-d, -d}, {0.0f, -d}, {d, -d}, {-d, 0.0f}, {d, 0.0f}, {-d, d}, {0.0f, d}, {d, d}})
            glyphs(dx, dy, o);
    }
    glyphs(0, 0, c);
}

}  // namespace drev::gpu
