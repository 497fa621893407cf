#pragma once
// OpenGL function access: libepoxy with an OpenGL 3.3 core context on the desktop; in the
// browser WebGL 2, reached through emscripten's OpenGL ES 3.0 header.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
