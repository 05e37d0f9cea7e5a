#pragma once
// The browser build's stand-in for libepoxy: WebGL2 offers the GL ES 3.0 calls directly.
#include <GLES3/gl3.h>
