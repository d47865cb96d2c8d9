#include "app/driver/Domains.h"

namespace drev::driver {

void AddDomainSteps(Vocabulary& vocabulary) {
    AddKitSteps(vocabulary);
    AddGameplaySteps(vocabulary);
    AddAdsSteps(vocabulary);
    AddLoadoutSteps(vocabulary);
    AddFeedSteps(vocabulary);
}

}  // namespace drev::driver
