#pragma once

#include <string>

#include "gpu/Gl.h"

namespace drev::gpu {

// The kind of context the renderer draws in: the desktop's OpenGL 3.3 core, or OpenGL ES 3.0 as on the phone.
enum class GlApi { Core, Es };

// A program of the two shader bodies in the current context, each after the context's version line and
// `defines`; 0, with the compiler's or linker's words in `error`, when it does not build.
GLuint LinkProgram(GlApi api, const char* vertex, const char* fragment, std::string& error, const char* defines = "");

// A 2D texture of one level from `pixels` (rows of tightly packed bytes), clamped at its edges and filtered
// smoothly or to the nearest texel; left bound.
GLuint MakeTexture(int width, int height, GLenum internal, GLenum format, const void* pixels, bool smooth);

}  // namespace drev::gpu
