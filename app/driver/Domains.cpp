/*
 * Gathers the steps of the separate features into one vocabulary by calling their Add functions
 * one after another.
 */
#include "app/driver/Domains.h"

namespace drev::driver {

void AddDomainSteps(Vocabulary& vocabulary) {
    AddKitSteps(vocabulary);
    AddGameplaySteps(vocabulary);
    AddAdsSteps(vocabulary);
    AddRewardsSteps(vocabulary);
    AddShareSteps(vocabulary);
    AddLoadoutSteps(vocabulary);
    AddTouchSteps(vocabulary);
    AddFeedSteps(vocabulary);
    AddAppSteps(vocabulary);
}

}  // namespace drev::driver
