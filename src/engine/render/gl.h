#pragma once
// The one include of OpenGL for the engine: 3.3 core functions, declared straight from the
// library (GLVND's libOpenGL exports every core function, so no loader is needed).

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
