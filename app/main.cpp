#include <string_view>

#include "app/desktop/Desktop.h"
#include "app/driver/Driver.h"

// The headless driver with --headless; the desktop window otherwise.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--headless") return drev::driver::Main(argc, argv);
    return drev::desktop::Main(argc, argv);
}
