#include "app/window/Shell.h"

#ifdef __ANDROID__
#include <SDL.h>  // renames main to SDL_main, which SDLActivity calls in libmain.so

#include <string>
#include <string_view>
#include <vector>

#include "app/launch/CommandLine.h"
#else
#include "app/driver/Driver.h"
#endif

// The window's program (and, on the phone, libmain.so): the same command line, the window's modes played here.
int main(int argc, char** argv) {
#ifdef __ANDROID__
    // A phone gives no command line: the store lives in the app's internal storage, the font in the assets,
    // and the game plays in the window, the only mode there is.
    (void)argc;
    (void)argv;
    const char* internal = SDL_AndroidGetInternalStoragePath();
    const std::string store = std::string(internal ? internal : ".") + "/store.db";
    const drev::launch::CommandLine line = drev::launch::ParseCommandLine(
        std::vector<std::string_view>{"--store", store, "--font", "DejaVuSans.ttf"});
    return drev::window::Main(line);
#else
    return drev::driver::Main(argc, argv, drev::window::Main);
#endif
}
