#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/driver/Driver.h"

namespace {

// The window's modes are played by the program beside this one, which alone links SDL, OpenGL and FreeType:
// a headless run loads none of them. The process becomes that program, with the same command line.
int PlayInWindow(char** argv) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::filesystem::path window = (ec ? std::filesystem::path(argv[0]) : self).parent_path() / "drevmark-window";
    execv(window.c_str(), argv);
    std::cerr << "drevmark: cannot start the window (" << window.string() << "): " << std::strerror(errno) << "\n";
    return 3;
}

}  // namespace

// One command line for both front ends: the driver reads it, plays headless runs itself and hands the window's
// modes to the window's program.
int main(int argc, char** argv) {
    return drev::driver::Main(argc, argv, [argv](const drev::driver::CommandLine&) { return PlayInWindow(argv); });
}
