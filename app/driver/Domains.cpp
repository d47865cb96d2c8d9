#include "app/driver/Domains.h"

namespace drev::driver {

void AddDomainSteps(Vocabulary&) {}

}  // namespace drev::driver
