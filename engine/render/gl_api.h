#pragma once

// The GL entry points: desktop OpenGL through libepoxy, WebGL 2 through emscripten's GLES 3.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
