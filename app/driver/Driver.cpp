#include "app/driver/Driver.h"

#include <cstdio>

namespace drev::driver {

int Main(int, char**) {
    std::puts("drevmark: the headless driver is being built");
    return 0;
}

}  // namespace drev::driver
