/*
 * Words the level briefings and tutorial steps, in one version for the touch screen and one for
 * keys and mouse. A briefing is plain strings joined end to end: a head that names the level, the
 * orders for its mission kind, and a hint on the controls. The level's row supplies the mission
 * kind and the number of enemies, while its position in the span gives the level number and the
 * place. The pieces carry their own spaces and full stops, so a changed ending shows at the join
 * with the next piece.
 */
#include "scenes/Briefings.h"

namespace drev::scenes {

namespace {

using game::Mission;

// Where each environment's fighting happens, for the briefings.
constexpr const char* kPlaces[5] = {"the market square", "the container quay", "the logging camp", "the radar station",
                                    "the downtown plaza"};
// Runs parallel to kPlaces, in the order BuildEnvironment numbers its environments: 0 is the
// desert, 4 the city. Reordering one list without the other would send the player to the wrong
// place.
constexpr const char* kPlaceNames[5] = {"Desert town", "Harbour", "Forest", "Snow base", "City at night"};

// Gives a count with its noun, choosing the singular for exactly 1: 1 becomes "one soldier", 0 "no
// soldiers" and 12 "12 soldiers".
std::string Count(int n, const char* one, const char* many) {
    static const char* words[] = {"no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};
    // The upper bound is the last index of the word list, so the two must change together; a
    // number outside 0 to 10, a negative one included, is written in digits.
    std::string number = n >= 0 && n <= 10 ? words[n] : std::to_string(n);
    return number + " " + (n == 1 ? one : many);
}

// Only the enemy count and the mission kind come from the row. The times and the distance in these
// sentences are fixed wording, so a change to a mission's rules has to be carried over here by
// hand.
std::string Orders(const LevelRow& row, const char* place) {
    std::string hostiles = Count(row.enemies, "hostile", "hostiles");
    std::string soldiers = Count(row.enemies, "soldier", "soldiers");
    switch (row.mission) {
        case Mission::Mission1:
            return "Reach the green beacon at the far end of " + std::string(place) + ". " + hostiles +
                   " stand in the way.";
        case Mission::Mission2:
            return "Thirty seconds on the clock and no time to change guns. Run for the green beacon past " +
                   std::string(place) + ".";
        case Mission::Mission3:
            return "You are pinned down and cannot move. Take out all " + soldiers + " from where you stand.";
        case Mission::Mission4:
            return "Two minutes to reach the green beacon beyond " + std::string(place) + ". " + hostiles +
                   " guard the way.";
        case Mission::Mission5:
            return "Pick up the charge, plant it on the yellow marker by " + std::string(place) +
                   ", then get at least eight metres clear before it blows.";
        case Mission::Mission6:
            // Noun and verb go through Count together so that they agree, and both end in a space
            // because the place follows directly: 1 gives "one soldier patrols the radar station".
            return Count(row.enemies, "soldier patrols ", "soldiers patrol ") + std::string(place) +
                   ". Eliminate every one of them.";
    }
    // Reached only by a mission value outside the cases; the briefing then has no orders.
    return {};
}

// The controls a mission turns on, as the player's device names them.
const char* ControlsHint(Mission mission, ControlsInHand controls) {
    // Each hint opens with a space, since it is appended straight after the full stop of the
    // orders.
    const bool touch = controls == ControlsInHand::Touch;
    switch (mission) {
        case Mission::Mission1:
        case Mission::Mission4:
            return touch ? " Steer with the pad, aim by dragging on the right, shoot with Fire."
                         : " Walk with W A S D, aim with the mouse, click to shoot.";
        case Mission::Mission2:
            return touch ? " The Weapon button is gone: steer with the pad and keep moving."
                         : " E and Q will not change guns: walk with W A S D and keep moving.";
        case Mission::Mission3:
            return touch ? " The pad is gone: drag on the right half to aim, tap Fire to shoot."
                         : " W A S D will not move you: aim with the mouse, click to shoot.";
        case Mission::Mission5:
            return touch ? " Steer with the pad onto the charge, then onto the marker."
                         : " Walk with W A S D onto the charge, then onto the marker.";
        case Mission::Mission6:
            return touch ? " Drag on the right half to aim, tap Fire to shoot and Reload to reload."
                         : " Aim with the mouse, click to shoot, press R to reload.";
    }
    return "";
}

}  // namespace

std::vector<std::string> Briefings(std::span<const LevelRow> levels, int mode, ControlsInHand controls) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        int level = static_cast<int>(i) + 1;
        // The opening level has its own text, and neither its mission kind nor its enemy count is
        // read. It still adds one entry, so entry i stays the briefing of level i + 1.
        if (mode == 1 && level == 1) {
            out.push_back(std::string("Level 1 - Desert town. Training day: follow the instructions at the top of "
                                      "the screen, one at a time. The last one takes you to the green beacon. ") +
                          (controls == ControlsInHand::Touch ? "Tap Go to begin." : "Click Go to begin."));
            continue;
        }
        // Mode 1 stays in one environment for twenty levels: level 20 has i = 19 and gives 0,
        // level 21 gives 1. The five places therefore cover at most 100 levels in that mode. Other
        // modes change place with each level and start over after five, so level 6 is back at the
        // market square.
        std::size_t env = mode == 1 ? i / 20 : i % 5;
        std::string head = mode == 1 ? "Level " + std::to_string(level) + " - " + kPlaceNames[env] + ". "
                                     : "Operation " + std::to_string(mode) + "-" + std::to_string(level) + ". ";
        out.push_back(head + Orders(levels[i], kPlaces[env]) + ControlsHint(levels[i].mission, controls));
    }
    return out;
}

// Both lists go through the same nine steps in the same order, so a step added, moved or dropped
// in one needs the same change in the other.
std::vector<std::string> TutorialMessages(ControlsInHand controls) {
    if (controls == ControlsInHand::Touch) {
        return {
            "Move: drag the pad at the bottom left.",
            "Look around: drag on the right half of the screen.",
            "Switch guns: tap the Weapon button.",
            "Aim: put the crosshair on the enemy until it turns red.",
            "Fire: tap the Fire button.",
            "Health: the green bar at the top left is your health. Tap the bar.",
            "Orders: tap the Orders button at the top right to read your orders again.",
            "Jump: tap the Jump button.",
            "Objective: steer with the pad into the green beacon ahead to finish training.",
        };
    }
    return {
        "Move: walk with W A S D.",
        "Look around: move the mouse.",
        "Switch guns: press E or Q, or turn the mouse wheel.",
        "Aim: put the crosshair on the enemy until it turns red.",
        "Fire: click the left mouse button, or press F.",
        "Health: the green bar at the top left is your health. Press H.",
        "Orders: press B to read your orders again.",
        "Jump: press Space.",
        "Objective: walk into the green beacon ahead to finish training.",
    };
}

}  // namespace drev::scenes
