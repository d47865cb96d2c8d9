#include "scenes/SoldierDress.h"

#include "engine/core/Log.h"
#include "kit/SoldierPose.h"

namespace drev::scenes {

// Each dress stands out where it is worn, as the frame draws it: dark on the harbour's pale concrete and the
// snow, a hi-vis vest whose strips catch the light on the forest's dark grass and in the unlit night city.
// clang-format off
const std::array<Dress, 5> kDresses = {{
    {{0.30f, 0.24f, 0.16f, 1}, {0.60f, 0.12f, 0.08f, 1}, false},  // DesertTown: dark brown, a red vest
    {{0.08f, 0.09f, 0.12f, 1}, {0.06f, 0.07f, 0.10f, 1}, false},  // Harbour: navy black, a dark vest
    {{0.015f, 0.018f, 0.015f, 1}, {1.00f, 0.85f, 0.10f, 1}, true},  // Forest: black, hi-vis yellow
    {{0.50f, 0.10f, 0.10f, 1}, {0.10f, 0.10f, 0.12f, 1}, false},  // SnowBase: dark red, a black vest
    {{0.85f, 0.86f, 0.90f, 1}, {0.95f, 0.85f, 0.10f, 1}, true},  // NightCity: pale grey, hi-vis yellow
}};
// clang-format on

void DressForEnvironments(GameObject& soldier, const std::vector<Ref<GameObject>>& environments) {
    auto pose = soldier.GetComponent<kit::SoldierPose>();
    if (!pose) {
        Log::Write("DressForEnvironments: " + soldier.path() + " has no SoldierPose; left as built");
        return;
    }
    pose->dressedFor.clear();
    pose->uniforms.clear();
    pose->vests.clear();
    pose->vestsGlow.clear();
    for (std::size_t i = 0; i < environments.size() && i < kDresses.size(); ++i) {
        pose->dressedFor.push_back(environments[i]);
        pose->uniforms.push_back(kDresses[i].uniform);
        pose->vests.push_back(kDresses[i].vest);
        pose->vestsGlow.push_back(kDresses[i].vestGlows);
    }
}

}  // namespace drev::scenes
