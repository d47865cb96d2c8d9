// Every environment's objects, one line each: the path of names, the world position and turn, the size, and the
// shape's kind, colour and material, and whether it is solid. Two builds of the game that build the same places
// print the same lines (tests/environments/compare.sh): GCC's for the desktop and clang's for the phone among
// them. Figures to a thousandth, so that a last bit of a sine is no difference and a moved prop is one.
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Shape.h"
#include "scenes/Environments.h"
#include "scenes/GamePlayLevels.h"

namespace {

using namespace drev;

std::string Figures(std::initializer_list<float> values) {
    std::string out;
    char buffer[32];
    for (float v : values) {
        // No "-0.000": a sign that only rounding leaves is no difference either.
        const float shown = (v > -0.0005f && v < 0.0005f) ? 0.0f : v;
        std::snprintf(buffer, sizeof buffer, "%s%.3f", out.empty() ? "" : " ", static_cast<double>(shown));
        out += buffer;
    }
    return out;
}

void Print(const GameObject& o, const std::string& parent) {
    const std::string path = parent.empty() ? o.name() : parent + "/" + o.name();
    const Vec3 at = o.transform.position();
    const Quat turn = o.transform.rotation();
    const Vec3 size = o.transform.localScale();
    std::string line = path + " at " + Figures({at.x, at.y, at.z}) + " turn " +
                       Figures({turn.x, turn.y, turn.z, turn.w}) + " size " + Figures({size.x, size.y, size.z});
    if (auto shape = o.GetComponent<Shape>()) {
        const Color c = shape->color;
        line += " shape " + std::string(EnumNames<ShapeKind>::names[static_cast<std::size_t>(shape->kind)]) +
                " colour " + Figures({c.r, c.g, c.b, c.a}) + " material " + shape->material +
                (shape->glow ? " glow" : "");
    }
    if (o.GetComponent<BoxCollider>()) line += " solid";
    std::printf("%s\n", line.c_str());
    for (const auto& child : o.children()) Print(*child, path);
}

}  // namespace

int main() {
    Log::SetEcho(false);
    SceneCatalog catalog;
    EngineOptions options;
    options.scenes = &catalog;
    Engine engine(std::move(options));
    engine.Boot({});
    for (std::size_t e = 0; e < scenes::kEnvironments.size(); ++e) {
        auto root = scenes::BuildEnvironment(e);
        engine.Frame(1.0 / 60);
        Print(*root, "");
    }
    return 0;
}
