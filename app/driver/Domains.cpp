#include "app/driver/Domains.h"

namespace drev::driver {

void AddDomainSteps(Vocabulary& vocabulary) { AddAdsSteps(vocabulary); }

}  // namespace drev::driver
