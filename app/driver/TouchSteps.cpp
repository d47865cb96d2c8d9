#include <string>

#include "app/driver/Domains.h"
#include "app/driver/Session.h"
#include "app/launch/Words.h"

namespace drev::driver {

namespace {

using Words = std::vector<std::string>;

// `touch down ID X Y`, `touch move ID X Y`, `touch up ID`, `touch cancel ID`.
void Check(const Words& w) {
    using namespace words;
    Usage(!w.empty(), "touch down|move|up|cancel ID ...");
    const std::string& what = w[0];
    const bool placed = what == "down" || what == "move";
    if (placed) Usage(w.size() == 4, "touch " + what + " ID X Y");
    else if (what == "up" || what == "cancel") Usage(w.size() == 2, "touch " + what + " ID");
    else throw std::invalid_argument("unknown touch step " + words::Shown(what) + ": down, move, up or cancel");
    if (!Count(w[1])) throw std::invalid_argument("bad finger " + words::Shown(w[1]) + ": a whole number from 0");
    if (!placed) return;
    const float x = NumberOr(w[2], "x"), y = NumberOr(w[3], "y");
    if (x < 0 || y < 0) throw std::invalid_argument("the point " + w[2] + " " + w[3] + " is off the screen");
}

// The finger's event goes into the input model as the window's would, seen at the next frame's sampling;
// the script's points are the screen's pixels from the top left (the screen is --size, 1280 x 720 unless
// told), the model's from the bottom left.
std::optional<std::string> Run(Session& session, const Words& w) {
    using namespace words;
    InputState& input = session.engine().input();
    const int id = *Count(w[1]);
    const std::string& what = w[0];
    if (what == "up" || what == "cancel") {
        if (what == "cancel") input.QueueTouchCancel(id);
        else input.QueueTouchUp(id);
        return std::nullopt;
    }
    const Screen& screen = session.engine().world().screen();
    const float x = *Number(w[2]), y = *Number(w[3]);
    if (x > static_cast<float>(screen.width) || y > static_cast<float>(screen.height))
        return "the point " + w[2] + " " + w[3] + " is off the " + std::to_string(screen.width) + " x " +
               std::to_string(screen.height) + " screen";
    const Vec2 at{x, static_cast<float>(screen.height) - y};
    if (what == "down") input.QueueTouchDown(id, at);
    else input.QueueTouchMove(id, at);
    return std::nullopt;
}

}  // namespace

void AddTouchSteps(Vocabulary& vocabulary) { vocabulary.steps.push_back({"touch", Check, Run}); }

}  // namespace drev::driver
