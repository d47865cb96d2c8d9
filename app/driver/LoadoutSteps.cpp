#include <string>

#include "app/driver/Domains.h"
#include "app/driver/Session.h"
#include "app/launch/Words.h"
#include "engine/physics/Physics.h"

namespace drev::driver {

namespace {

using Words = std::vector<std::string>;

// `drag PATH DX DY FRAMES`
void CheckDrag(const Words& w) {
    using namespace words;
    Usage(w.size() == 4, "drag PATH DX DY FRAMES");
    NumberOr(w[1], "pointer motion");
    NumberOr(w[2], "pointer motion");
    auto frames = Int(w[3]);
    if (!frames || *frames < 1) throw std::invalid_argument("bad frame count " + words::Shown(w[3]));
}

// The player presses the pointer on the object where the main camera shows it, holds it for FRAMES frames
// while the pointer moves by (DX, DY) on the "Mouse X" / "Mouse Y" axes each frame, then lets go (one more
// frame, the one in which the release is seen).
std::optional<std::string> RunDrag(Session& session, const Words& w) {
    using namespace words;
    const std::string& path = w[0];
    Ref<GameObject> target = path.find('/') != std::string::npos ? session.engine().world().FindPath(path)
                                                                 : GameObject::Find(path);
    if (!target || !target->activeInHierarchy()) return "no shown object at " + path;
    Ref<Camera> cam = Camera::main();
    if (!cam) return std::string("no main camera to drag through");
    const Vec3 screen = cam->WorldToScreenPoint(target->transform.position());
    if (screen.z <= 0) return path + " is behind the camera";

    InputState& input = session.engine().input();
    input.SetPointerPosition({screen.x, screen.y});
    input.QueuePointer(0, true);
    input.SetAxis("Mouse X", *Number(w[1]));
    input.SetAxis("Mouse Y", *Number(w[2]));
    const int frames = *Int(w[3]);
    for (int i = 0; i < frames; ++i)
        if (!session.Frame()) return std::string("the game quit during the drag");
    input.QueuePointer(0, false);
    input.SetAxis("Mouse X", 0);
    input.SetAxis("Mouse Y", 0);
    if (!session.Frame()) return std::string("the game quit during the drag");
    return std::nullopt;
}

}  // namespace

void AddLoadoutSteps(Vocabulary& vocabulary) { vocabulary.steps.push_back({"drag", CheckDrag, RunDrag}); }

}  // namespace drev::driver
