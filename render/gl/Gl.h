#pragma once
// The one GL header of the renderer: OpenGL ES 3.0 on the desktop (through EGL) and WebGL2
// in the browser, so only calls both have are used.
#include <GLES3/gl3.h>
