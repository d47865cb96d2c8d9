/*
 * Builds shader programs and textures in whatever GL context is current. LinkProgram compiles both
 * stages through Compile and links them; on failure it deletes what it made, returns 0 and leaves
 * the driver's log in the error string. The caller owns the names returned and has to delete them.
 */
#include "gpu/GlObjects.h"

namespace drev::gpu {

namespace {

// The shaders are written once, in what GLSL ES 3.00 and GLSL 3.30 share; only the lines before them differ
// by context. ES has no default float precision in fragment shaders.
const char* ShaderHeader(GlApi api) {
    return api == GlApi::Es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

GLuint Compile(GlApi api, GLenum kind, const char* body, const char* defines, std::string& error) {
    GLuint s = glCreateShader(kind);
    // GL joins the three strings in this order; the version line has to come before any other
    // code. The null lengths below mean that each part ends at its terminating zero.
    const char* parts[] = {ShaderHeader(api), defines, body};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint LinkProgram(GlApi api, const char* vertex, const char* fragment, std::string& error, const char* defines) {
    GLuint v = Compile(api, GL_VERTEX_SHADER, vertex, defines, error);
    if (!v) return 0;
    GLuint f = Compile(api, GL_FRAGMENT_SHADER, fragment, defines, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked for deletion and goes with the program, so no shader names
    // are left to track, whether or not the link succeeds.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

GLuint MakeTexture(int width, int height, GLenum internal, GLenum format, const void* pixels, bool smooth) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are tightly packed; with the default alignment of 4, a one-channel row of 5 bytes would
    // be read as 8. The setting stays in force for later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    // The default minifying filter wants mipmaps, and with this single level the texture would be
    // incomplete.
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace drev::gpu
