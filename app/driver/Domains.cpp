#include "app/driver/Domains.h"

namespace drev::driver {

void AddDomainSteps(Vocabulary& vocabulary) {
    AddKitSteps(vocabulary);
    AddGameplaySteps(vocabulary);
}

}  // namespace drev::driver
