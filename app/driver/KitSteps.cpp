/*
 * Adds the `kit` step, which lets a script act directly on the player and enemies of a shooting
 * scene. Check validates the words while the script is read, and Run later picks the action by the
 * first word and converts the numbers again without testing them. A form added to one must
 * therefore be added to the other. Run gives nothing on success, or the reason it could not act.
 */
#include <string>

#include "app/driver/Domains.h"
#include "app/driver/Session.h"
#include "app/launch/Words.h"
#include "kit/Scripting.h"

namespace drev::driver {

namespace {

using Words = std::vector<std::string>;

// `kit kill N|all [head]`, `kit near TAG D`, `kit hp X`, `kit water`, `kit move X Y Z`, `kit aim TAG`, `kit fire`.
void Check(const Words& w) {
    using namespace words;
    Usage(!w.empty(), "kit kill|near|hp|water|move|aim|fire ...");
    const std::string& what = w[0];
    if (what == "kill") {
        Usage((w.size() == 2 || (w.size() == 3 && w[2] == "head")), "kit kill N|all [head]");
        // Zero and negative counts are refused, which keeps -1 free to stand for "all" in Run.
        if (w[1] != "all" && (!Int(w[1]) || *Int(w[1]) < 1))
            throw std::invalid_argument("bad count " + words::Shown(w[1]));
    } else if (what == "near") {
        Usage(w.size() == 3, "kit near TAG DISTANCE");
        // Only the check matters here; the value is read again in Run.
        NumberOr(w[2], "distance");
    } else if (what == "hp") {
        Usage(w.size() == 2, "kit hp X");
        NumberOr(w[1], "hit points");
    } else if (what == "move") {
        Usage(w.size() == 4, "kit move X Y Z");
        for (int i = 1; i <= 3; ++i) NumberOr(w[static_cast<std::size_t>(i)], "coordinate");
    } else if (what == "aim") {
        Usage(w.size() == 2, "kit aim TAG");
    } else if (what == "water" || what == "fire") {
        Usage(w.size() == 1, "kit " + what);
    } else {
        throw std::invalid_argument("unknown kit step " + words::Shown(what));
    }
}

std::optional<std::string> Run(Session&, const Words& w) {
    using namespace words;
    const std::string& what = w[0];
    // A third word can only be "head" by now, so its presence is enough.
    if (what == "kill") return kit::KillEnemies(w[1] == "all" ? -1 : *Int(w[1]), w.size() == 3);
    if (what == "near") return kit::PlaceNear(w[1], *Number(w[2]));
    if (what == "hp") return kit::SetPlayerHp(*Number(w[1]));
    if (what == "water") return kit::FallIntoWater();
    if (what == "aim") return kit::AimAt(w[1]);
    if (what == "fire") return kit::PressFire();
    // move: place the player there, as a teleport.
    auto player = GameObject::FindWithTag("Player");
    // Reported when the step runs, since the scene's objects are not known while the script is
    // read.
    if (!player) return std::string("no player in the scene");
    player->transform.SetPosition({*Number(w[1]), *Number(w[2]), *Number(w[3])});
    return std::nullopt;
}

}  // namespace

void AddKitSteps(Vocabulary& vocabulary) { vocabulary.steps.push_back({"kit", Check, Run}); }

}  // namespace drev::driver
