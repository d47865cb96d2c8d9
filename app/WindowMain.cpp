#include "app/driver/Driver.h"
#include "app/window/Shell.h"

#ifdef __ANDROID__
#include <SDL.h>  // renames main to SDL_main, which SDLActivity calls in libmain.so

#include <string>
#include <vector>
#endif

// The window's program (and, on the phone, libmain.so): the same command line, the window's modes played here.
int main(int argc, char** argv) {
#ifdef __ANDROID__
    // A phone gives no command line: the store lives in the app's internal storage, the font in the assets.
    const char* internal = SDL_AndroidGetInternalStoragePath();
    std::string store = std::string(internal ? internal : ".") + "/store.db";
    std::string storeOption = "--store", fontOption = "--font", font = "DejaVuSans.ttf";
    std::vector<char*> args{argv[0], storeOption.data(), store.data(), fontOption.data(), font.data(), nullptr};
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
#endif
    return drev::driver::Main(argc, argv, drev::window::Main);
}
