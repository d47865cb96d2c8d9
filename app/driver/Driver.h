#pragma once

namespace drev::driver {

// `drevmark --headless ...`: the command line, scenarios and autoplay. Returns the exit status.
int Main(int argc, char** argv);

}  // namespace drev::driver
