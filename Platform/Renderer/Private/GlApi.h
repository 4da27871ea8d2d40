#pragma once

// The OpenGL core API as this module calls it: functions linked directly from the GL library.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
