#include "gpu/Sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace drev::gpu {

namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba Mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Paints every pixel from its position (0..1, origin bottom left).
Picture Paint(int w, int h, const std::function<Rgba(float, float)>& at) {
    Picture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4))};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The first row is the bottom one, as a GL texture's first row is.
            Rgba c = at((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                        (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
            auto* px = &p.rgba[static_cast<std::size_t>((y * w + x) * 4)];
            for (float v : {c.r, c.g, c.b, c.a})
                *px++ = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
        }
    return p;
}

// Distance outside a rounded box of half size (hx, hy) and corner radius r, in the same units.
float RoundedBox(float x, float y, float hx, float hy, float r) {
    float qx = std::max(std::fabs(x) - hx + r, 0.0f), qy = std::max(std::fabs(y) - hy + r, 0.0f);
    return std::sqrt(qx * qx + qy * qy) - r;
}

// A rounded panel with a gradient and a lighter rim.
Picture Panel(Rgba bottom, Rgba top, Rgba rim, float radius) {
    Picture p = Paint(64, 64, [=](float u, float v) {
        float d = RoundedBox((u - 0.5f) * 64, (v - 0.5f) * 64, 32, 32, radius);
        if (d > 0) return Rgba{0, 0, 0, 0};
        Rgba c = Mix(bottom, top, v);
        if (d > -2.5f) c = rim;
        return c;
    });
    p.border = static_cast<int>(radius) + 4;
    return p;
}

Picture Gradient(Rgba bottom, Rgba top, Rgba stripe) {
    return Paint(64, 64, [=](float u, float v) {
        Rgba c = Mix(bottom, top, v);
        // Soft diagonal bands, so that a full-screen picture is not a flat colour.
        float band = 0.5f + 0.5f * std::sin((u + v) * 18.0f);
        // The bands tint; they never thin the picture: a full-screen picture hides what lies beneath.
        Rgba banded = Mix(c, stripe, band * stripe.a);
        banded.a = c.a;
        return banded;
    });
}

Picture Padlock() {
    return Paint(64, 64, [](float u, float v) {
        Rgba shade{0.05f, 0.05f, 0.08f, 0.72f};
        float x = (u - 0.5f) * 64, y = (v - 0.5f) * 64;
        bool body = RoundedBox(x, y + 6, 12, 10, 3) <= 0;
        float ring = std::sqrt(x * x + (y - 6) * (y - 6));
        bool shackle = ring >= 7 && ring <= 11 && y > 6;
        if (body || shackle) return Rgba{0.95f, 0.78f, 0.25f, 1};
        return shade;
    });
}

Picture Cross(Rgba disc) {
    return Paint(64, 64, [=](float u, float v) {
        float x = (u - 0.5f) * 64, y = (v - 0.5f) * 64;
        float r = std::sqrt(x * x + y * y);
        if (r > 30) return Rgba{0, 0, 0, 0};
        bool bar = std::fabs(std::fabs(x) - std::fabs(y)) < 4 && r < 18;
        return bar ? Rgba{1, 1, 1, 1} : disc;
    });
}

// A bar's fill: a gradient from its foot to its top, so that a partly filled bar still reads as a bar.
Picture Bar(Rgba bottom, Rgba top) {
    return Paint(64, 16, [=](float, float v) { return Mix(bottom, top, v); });
}

Picture Coin() {
    return Paint(64, 64, [](float u, float v) {
        float x = (u - 0.5f) * 64, y = (v - 0.5f) * 64;
        float r = std::sqrt(x * x + y * y);
        if (r > 30) return Rgba{0, 0, 0, 0};
        Rgba gold{0.95f, 0.75f, 0.2f, 1}, dark{0.7f, 0.48f, 0.08f, 1};
        if (r > 25) return dark;  // the rim
        // A raised face: lighter towards the top left.
        return Mix(gold, Rgba{1, 0.92f, 0.55f, 1}, std::clamp((y - x) / 50 + 0.3f, 0.0f, 1.0f));
    });
}

// A gun's picture in the shop: a dark plate with a rifle's outline.
Picture GunPlate() {
    return Paint(128, 64, [](float u, float v) {
        float x = u * 128, y = v * 64;
        Rgba plate = Mix(Rgba{0.08f, 0.09f, 0.11f, 0.9f}, Rgba{0.18f, 0.2f, 0.24f, 0.9f}, v);
        Rgba metal{0.62f, 0.66f, 0.7f, 1};
        bool barrel = x > 20 && x < 112 && y > 36 && y < 42;
        bool body = x > 30 && x < 80 && y > 30 && y < 44;
        bool grip = x > 44 && x < 54 && y > 14 && y < 32 && (x - 44) > (32 - y) * 0.3f;
        bool stock = x > 12 && x < 32 && y > 26 && y < 42;
        return barrel || body || grip || stock ? metal : plate;
    });
}

// A hit on the crosshair: four short strokes on the diagonals, clear in the middle so the crosshair shows.
// A head shot's strokes are longer and thicker, in red with a white rim.
Picture HitMark(bool head) {
    return Paint(64, 64, [head](float u, float v) {
        float x = std::fabs((u - 0.5f) * 64), y = std::fabs((v - 0.5f) * 64);
        float along = (x + y) * 0.7071f, across = std::fabs(x - y) * 0.7071f;
        const float from = head ? 9.0f : 11.0f, to = head ? 30.0f : 26.0f, half = head ? 3.2f : 2.2f;
        if (along < from || along > to || across > half + 1.2f) return Rgba{0, 0, 0, 0};
        Rgba ink = head ? Rgba{1, 0.15f, 0.1f, 1} : Rgba{1, 1, 1, 1};
        if (across > half) return head ? Rgba{1, 1, 1, 0.9f} : Rgba{0.1f, 0.1f, 0.1f, 0.6f};  // the rim
        return ink;
    });
}

// Hurt: red at the screen's edges, clear over the middle.
Picture HurtEdge() {
    return Paint(64, 64, [](float u, float v) {
        float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));  // 0 at an edge, 0.5 at the centre
        float t = std::clamp(1 - edge / 0.22f, 0.0f, 1.0f);
        return Rgba{0.75f, 0.02f, 0.02f, t * t * 0.9f};
    });
}

// A HUD icon from a shape's signed distance (negative inside, in texels of a 64 × 64 picture centred on 0):
// the shape in `fill` with a dark rim round it, so that it reads over a snowfield as over the night sky.
Picture Icon(Rgba fill, const std::function<float(float, float)>& distance) {
    return Paint(64, 64, [=](float u, float v) {
        const float d = distance((u - 0.5f) * 64, (v - 0.5f) * 64);
        if (d <= 0) return fill;
        const Rgba rim{0.04f, 0.04f, 0.06f, 0.85f};
        if (d < 3) return rim;
        return Rgba{0, 0, 0, 0};
    });
}

// The arrow at the view's edge towards an enemy or the goal beyond it, pointing `k` × 22.5° anticlockwise
// from the right: white, to be tinted, with the icons' dark rim.
Picture EdgeArrow(int k) {
    const float a = static_cast<float>(k) * 3.14159265f / 8, c = std::cos(a), s = std::sin(a);
    return Icon({1, 1, 1, 1}, [=](float x, float y) {
        const float u = x * c + y * s, v = -x * s + y * c;  // along the arrow and across it
        const float back = -12 - u;
        const float upper = (u - 24) * 0.447f + v * 0.894f, lower = (u - 24) * 0.447f - v * 0.894f;
        return std::max(back, std::max(upper, lower));
    });
}

// The game's name for the main menu: stencilled letters on an olive plate with a crosshair at each end.
// Letters are 5 × 7 cells; each letter's stencil bridge is a cut across its middle row.
Picture Logo() {
    // clang-format off
    static constexpr const char* kLetters[8][7] = {
        {"1110.", "1..1.", "1...1", "1...1", "1...1", "1..1.", "1110."},  // D
        {"1111.", "1...1", "1...1", "1111.", "1.1..", "1..1.", "1...1"},  // R
        {"11111", "1....", "1....", "1111.", "1....", "1....", "11111"},  // E
        {"1...1", "1...1", "1...1", ".1.1.", ".1.1.", ".1.1.", "..1.."},  // V
        {"1...1", "11.11", "1.1.1", "1.1.1", "1...1", "1...1", "1...1"},  // M
        {".111.", "1...1", "1...1", "11111", "1...1", "1...1", "1...1"},  // A
        {"1111.", "1...1", "1...1", "1111.", "1.1..", "1..1.", "1...1"},  // R
        {"1...1", "1..1.", "1.1..", "11...", "1.1..", "1..1.", "1...1"},  // K
    };
    // clang-format on
    constexpr int kW = 512, kH = 128;
    constexpr float kCell = 8, kLetterGap = 8, kTextLeft = (kW - (8 * 5 * kCell + 7 * kLetterGap)) / 2,
                    kTextBottom = (kH - 7 * kCell) / 2;
    return Paint(kW, kH, [=](float u, float v) {
        const float x = u * kW, y = v * kH;
        const float d = RoundedBox(x - kW / 2.0f, y - kH / 2.0f, kW / 2.0f, kH / 2.0f, 14);
        if (d > 0) return Rgba{0, 0, 0, 0};
        Rgba plate = Mix(Rgba{0.22f, 0.25f, 0.14f, 1}, Rgba{0.36f, 0.4f, 0.22f, 1}, v);
        // Worn paint: faint horizontal scratches.
        plate = Mix(plate, Rgba{0.45f, 0.48f, 0.3f, 1},
                    0.12f * (0.5f + 0.5f * std::sin(y * 1.7f + std::sin(x * 0.05f))));
        if (d > -5) return Rgba{0.12f, 0.13f, 0.08f, 1};          // the rim
        if (d > -9 && d < -7) return Rgba{0.6f, 0.6f, 0.42f, 1};  // a painted border inside it
        // A crosshair near each end of the plate.
        for (float cx : {36.0f, kW - 36.0f}) {
            const float dx = x - cx, dy = y - kH / 2.0f, r = std::sqrt(dx * dx + dy * dy);
            const bool ring = std::fabs(r - 19) < 2.5f;
            const bool hair = (std::fabs(dx) < 1.6f || std::fabs(dy) < 1.6f) && r < 26 && r > 6;
            if (ring || hair) return Rgba{0.85f, 0.2f, 0.12f, 1};
        }
        const float tx = x - kTextLeft, ty = y - kTextBottom;
        if (tx < 0 || ty < 0 || ty >= 7 * kCell) return plate;
        const int letter = static_cast<int>(tx / (5 * kCell + kLetterGap));
        if (letter >= 8) return plate;
        const float lx = tx - static_cast<float>(letter) * (5 * kCell + kLetterGap);
        if (lx >= 5 * kCell) return plate;
        const int col = static_cast<int>(lx / kCell), row = 6 - static_cast<int>(ty / kCell);
        const bool bridge = row == 3 && std::fmod(ty, kCell) > kCell * 0.35f && std::fmod(ty, kCell) < kCell * 0.65f;
        if (kLetters[letter][row][col] == '1' && !bridge) return Rgba{0.93f, 0.88f, 0.7f, 1};
        return plate;
    });
}

// A small padlock for a corner of a locked button, on nothing, so the button's own caption stays in view.
Picture PadlockBadge() {
    return Paint(64, 64, [](float u, float v) {
        float x = (u - 0.5f) * 64, y = (v - 0.5f) * 64;
        bool body = RoundedBox(x, y + 8, 20, 15, 4) <= 0;
        bool keyhole = std::hypot(x, y + 6) < 4 || (std::fabs(x) < 1.8f && y < -6 && y > -16);
        float ring = std::sqrt(x * x + (y - 8) * (y - 8));
        bool shackle = ring >= 10 && ring <= 16 && y > 6;
        bool outline = RoundedBox(x, y + 8, 23, 18, 5) <= 0 || (ring >= 7 && ring <= 19 && y > 4);
        if ((body && !keyhole) || shackle) return Rgba{0.98f, 0.8f, 0.25f, 1};
        if (outline) return Rgba{0.1f, 0.08f, 0.04f, 0.9f};
        return Rgba{0, 0, 0, 0};
    });
}

float Segment(float x, float y, float ax, float ay, float bx, float by, float half) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - half;
}

float Box(float x, float y, float cx, float cy, float hx, float hy) {
    return std::max(std::fabs(x - cx) - hx, std::fabs(y - cy) - hy);
}

// A five-pointed star's distance, near enough for an icon: the disc cut by the notches between the points.
float Star(float x, float y, float outer, float inner) {
    const float a = std::atan2(x, y), r = std::hypot(x, y);
    const float sector = 2 * 3.14159265f / 5;
    const float k = std::fabs(std::fmod(a + 2 * 3.14159265f + sector / 2, sector) - sector / 2) / (sector / 2);
    return r - (inner + (outer - inner) * (1 - k));
}

// The level's HUD: what the counters and the controls show, each with a dark rim; none for another name.
std::optional<Picture> HudIcon(std::string_view name) {
    if (name == "icon_score")
        return Icon({1, 0.85f, 0.25f, 1}, [](float x, float y) { return Star(x, y - 1, 27, 12); });
    if (name == "icon_enemy")
        return Icon({0.95f, 0.3f, 0.25f, 1}, [](float x, float y) {
            const float head = std::hypot(x, y - 10) - 11;
            const float shoulders = RoundedBox(x, y + 16, 22, 10, 8);
            return std::min(head, shoulders);
        });
    if (name == "icon_ammo")
        return Icon({0.95f, 0.75f, 0.3f, 1}, [](float x, float y) {
            float d = 1e9f;
            for (float cx : {-14.0f, 0.0f, 14.0f}) {
                const float casing = Box(x, y, cx, -8, 5, 16);
                const float tip = std::hypot(x - cx, y - 8) - 5;
                d = std::min({d, casing, std::max(tip, -(y - 8))});
            }
            return d;
        });
    if (name == "icon_pause")
        return Icon({1, 1, 1, 1},
                    [](float x, float y) { return std::min(Box(x, y, -9, 0, 5, 18), Box(x, y, 9, 0, 5, 18)); });
    if (name == "icon_fire")
        return Icon({1, 1, 1, 1}, [](float x, float y) {
            const float r = std::hypot(x, y);
            const float ring = std::fabs(r - 18) - 3;
            const float dot = r - 5;
            const float arms = std::min(Box(x, y, 0, 0, 2.5f, 27), Box(x, y, 0, 0, 27, 2.5f));
            return std::min({ring, dot, std::max(arms, 12 - r)});
        });
    if (name == "icon_jump")
        return Icon({1, 1, 1, 1}, [](float x, float y) {
            const float head = std::min(Segment(x, y, -16, 2, 0, 20, 4), Segment(x, y, 16, 2, 0, 20, 4));
            return std::min(head, Segment(x, y, 0, 18, 0, -20, 4));
        });
    if (name == "icon_reload")
        return Icon({1, 1, 1, 1}, [](float x, float y) {
            const float r = std::hypot(x, y);
            const float a = std::atan2(y, x);
            // Three quarters of a ring, open at the top right, with the arrow's head at its end.
            const float arc = a > 0 && a < 1.4f ? 1e9f : std::fabs(r - 17) - 3.5f;
            const float head = std::max({y - 22, -(y - 2), std::fabs(x - 17) - (22 - y) * 0.55f});
            return std::min(arc, head);
        });
    if (name == "icon_weapon")
        return Icon({1, 1, 1, 1}, [](float x, float y) {
            const float slide = Box(x, y, 2, 9, 22, 6);
            const float grip = Segment(x, y, -12, 2, -18, -18, 5);
            const float guard = std::fabs(std::hypot(x + 3, y + 1) - 6) - 2;
            return std::min({slide, grip, std::max(guard, y - 3)});
        });
    if (name == "icon_orders")
        return Icon({1, 1, 1, 1}, [](float x, float y) {
            const float board = RoundedBox(x, y - 2, 19, 24, 3);
            float lines = 1e9f;
            for (float ly : {10.0f, 0.0f, -10.0f}) lines = std::min(lines, Box(x, y, 2, ly, 11, 2));
            return std::max(board, -lines);
        });
    // The crosshair as an image of the HUD: a dot and four arms with a gap, white (tinted by the reticle).
    // Four arms round an open centre: what the crosshair rests on shows through it, however far off; a larger
    // crosshair (the red one, on an enemy) spreads its arms further out.
    // The mark toward whoever hit the player: a red chevron pointing out of the view, in eight turns, 0 pointing
    // up and each next one 45 degrees further clockwise.
    if (name.size() == 11 && name.starts_with("hurt_from_") && name[10] >= '0' && name[10] <= '7') {
        const float a = static_cast<float>(name[10] - '0') * 3.14159265f / 4;
        const float c = std::cos(a), s = std::sin(a);
        return Icon({0.95f, 0.12f, 0.08f, 1}, [c, s](float x, float y) {
            const float across = x * c - y * s, along = x * s + y * c;
            return std::min(Segment(across, along, -20, -6, 0, 14, 6), Segment(across, along, 20, -6, 0, 14, 6));
        });
    }
    if (name == "crosshair")
        return Icon({1, 1, 1, 1}, [](float x, float y) {
            const float r = std::max(std::fabs(x), std::fabs(y));
            const float arms = std::min(Box(x, y, 0, 0, 2, 28), Box(x, y, 0, 0, 28, 2));
            return std::max(arms, 13 - r);
        });
    return std::nullopt;
}

}  // namespace

std::optional<Picture> SpritePicture(std::string_view name) {
    const Rgba steel{0.16f, 0.3f, 0.48f, 1}, steelTop{0.3f, 0.5f, 0.74f, 1}, rim{0.7f, 0.82f, 0.95f, 1};
    if (name == "button") return Panel(steel, steelTop, rim, 10);
    if (name == "panel" || name == "message")
        return Panel({0.06f, 0.08f, 0.12f, 0.92f}, {0.12f, 0.15f, 0.22f, 0.92f}, {0.4f, 0.48f, 0.6f, 1}, 8);
    if (name == "lock" || name == "lockm2" || name == "lockm3") return Padlock();
    if (name == "menu_background")
        return Gradient({0.08f, 0.1f, 0.08f, 1}, {0.3f, 0.36f, 0.28f, 1}, {0.4f, 0.45f, 0.3f, 0.12f});
    if (name == "selection_background")
        return Gradient({0.1f, 0.08f, 0.06f, 1}, {0.38f, 0.3f, 0.2f, 1}, {0.5f, 0.4f, 0.25f, 0.12f});
    if (name == "loading") return Gradient({0.02f, 0.02f, 0.04f, 1}, {0.15f, 0.15f, 0.2f, 1}, {0, 0, 0, 0});
    if (name == "splash") return Gradient({0.1f, 0.03f, 0.03f, 1}, {0.42f, 0.12f, 0.08f, 1}, {0.6f, 0.2f, 0.1f, 0.15f});
    if (name == "shop_background") {
        // Dark behind the item panels on the left, clear on the right where the showroom's model turns.
        return Paint(64, 64, [](float u, float v) {
            Rgba c = Mix(Rgba{0.05f, 0.06f, 0.09f, 0.94f}, Rgba{0.14f, 0.17f, 0.24f, 0.94f}, v);
            c.a *= std::clamp((0.72f - u) / 0.09f, 0.0f, 1.0f);
            return c;
        });
    }
    if (name == "loading_bar") return Bar({0.75f, 0.5f, 0.08f, 1}, {1, 0.82f, 0.3f, 1});
    if (name == "stat_bar") return Bar({0.15f, 0.55f, 0.2f, 1}, {0.45f, 0.85f, 0.4f, 1});
    if (name == "coin") return Coin();
    if (name == "logo") return Logo();
    if (name == "padlock") return PadlockBadge();
    if (name == "lock_overlay") return Paint(8, 8, [](float, float) { return Rgba{0.03f, 0.03f, 0.05f, 0.62f}; });
    if (name == "autofire")
        return Panel({0.45f, 0.22f, 0.05f, 1}, {0.75f, 0.42f, 0.12f, 1}, {0.98f, 0.8f, 0.55f, 1}, 10);
    if (name.starts_with("gun") && name.ends_with("_picture")) return GunPlate();
    if (name == "house_banner") return Gradient({0.85f, 0.45f, 0.05f, 1}, {0.98f, 0.7f, 0.15f, 1}, {1, 1, 1, 0.2f});
    if (name == "house_interstitial") return Gradient({0.1f, 0.2f, 0.5f, 1}, {0.35f, 0.6f, 0.9f, 1}, {1, 1, 1, 0.15f});
    if (name == "house_splash") return Gradient({0.35f, 0.05f, 0.1f, 1}, {0.8f, 0.25f, 0.3f, 1}, {1, 1, 1, 0.15f});
    if (name == "house_video") return Gradient({0.02f, 0.25f, 0.15f, 1}, {0.1f, 0.6f, 0.4f, 1}, {1, 1, 1, 0.15f});
    if (name == "close") return Cross({0.75f, 0.1f, 0.1f, 1});
    // The move pad: a ring the knob travels in, and the knob under the thumb.
    if (name == "pad_ring")
        return Paint(128, 128, [](float u, float v) {
            float d = std::hypot(u - 0.5f, v - 0.5f) * 128;
            float edge = std::clamp(1 - std::fabs(d - 58) / 4, 0.0f, 1.0f);
            float inside = d < 58 ? 0.12f : 0.0f;
            return Rgba{1, 1, 1, std::max(edge * 0.85f, inside)};
        });
    if (name == "pad_knob")
        return Paint(64, 64, [](float u, float v) {
            float d = std::hypot(u - 0.5f, v - 0.5f) * 64;
            Rgba c = Mix(Rgba{0.55f, 0.6f, 0.68f, 0.9f}, Rgba{0.92f, 0.95f, 1, 0.9f}, v);
            return d < 30 ? c : Rgba{0, 0, 0, 0};
        });
    if (name == "hitmark") return HitMark(false);
    if (name == "hitmark_head") return HitMark(true);
    if (name == "hurt_edge") return HurtEdge();
    if (name.starts_with("edge_arrow_")) {
        const std::string_view k = name.substr(11);
        if (k.size() == 1 && k[0] >= '0' && k[0] <= '9') return EdgeArrow(k[0] - '0');
        if (k.size() == 2 && k[0] == '1' && k[1] >= '0' && k[1] <= '5') return EdgeArrow(10 + k[1] - '0');
    }
    // Over the goal while it is in view: a diamond, tinted like the arrow that points at it off the view.
    if (name == "goal_diamond")
        return Icon({1, 1, 1, 1}, [](float x, float y) { return (std::fabs(x) + std::fabs(y)) * 0.7071f - 18; });
    if (name == "skip") return Panel({0.1f, 0.1f, 0.1f, 0.85f}, {0.25f, 0.25f, 0.25f, 0.85f}, {0.8f, 0.8f, 0.8f, 1}, 8);
    if (auto icon = HudIcon(name)) return icon;
    // The label every advert carries, and the close cross of the game's own adverts.
    if (name == "ad_badge") return Panel({0.95f, 0.75f, 0.1f, 1}, {1, 0.85f, 0.3f, 1}, {0.3f, 0.22f, 0.02f, 1}, 8);
    return std::nullopt;
}

}  // namespace drev::gpu
