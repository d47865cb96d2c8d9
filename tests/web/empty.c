// The smallest emscripten page that draws: the baseline that the game page's start is compared with.
#include <emscripten.h>

static void Frame(void) {
    EM_ASM({ window.drev = {marks : {menuFirstFrame : performance.now()}}; });
    emscripten_cancel_main_loop();
}

int main(void) {
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
