// stb_image_write's implementation, for the window's screenshots (Window.cpp): compiled here for every shell, as
// the phone has no libstb to take it from.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
