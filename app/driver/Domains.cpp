#include "app/driver/Domains.h"

namespace drev::driver {

void AddDomainSteps(Vocabulary& vocabulary) { AddFeedSteps(vocabulary); }

}  // namespace drev::driver
