#pragma once
// The browser build's stand-in for libepoxy's header. The renderer includes <epoxy/gl.h> to
// reach OpenGL on a desktop; in a browser its calls go to WebGL 2 through Emscripten's OpenGL ES
// 3.0 header, which declares every function and constant the renderer keeps to. Only the web
// build puts this folder on the include path.
#include <GLES3/gl3.h>
