#pragma once

// OpenGL 3.3 core, used within the GLES 3.0 subset so that the same renderer serves the phone. The desktop
// links the GL library, which exports every core function.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
