#include "scenes/SoldierDress.h"

#include "engine/core/Log.h"
#include "kit/SoldierPose.h"

namespace drev::scenes {

// The forest's dark ground and pale sky leave only the darkest uniforms standing out from both: those soldiers
// wear a hunter's orange vest over near-black. The night city's wear pale grey, the snow base's dark red.
// clang-format off
const std::array<Dress, 5> kDresses = {{
    {{0.30f, 0.24f, 0.16f, 1}, {0.60f, 0.12f, 0.08f, 1}},  // DesertTown: dark brown, a red vest
    {{0.08f, 0.09f, 0.12f, 1}, {0.95f, 0.45f, 0.10f, 1}},  // Harbour: navy black, an orange life vest
    {{0.04f, 0.045f, 0.04f, 1}, {1.00f, 0.42f, 0.05f, 1}},  // Forest: near black, blaze orange
    {{0.50f, 0.10f, 0.10f, 1}, {0.10f, 0.10f, 0.12f, 1}},  // SnowBase: dark red, a black vest
    {{0.85f, 0.86f, 0.90f, 1}, {0.95f, 0.85f, 0.10f, 1}},  // NightCity: pale grey, a yellow vest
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
    for (std::size_t i = 0; i < environments.size() && i < kDresses.size(); ++i) {
        pose->dressedFor.push_back(environments[i]);
        pose->uniforms.push_back(kDresses[i].uniform);
        pose->vests.push_back(kDresses[i].vest);
    }
}

}  // namespace drev::scenes
