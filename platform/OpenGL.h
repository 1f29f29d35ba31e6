// The one place that includes OpenGL and its extension loader: the loader's
// header must come before gl.h, glu.h and SDL's OpenGL header.
#pragma once

#include <GL/glew.h>
#include <GL/gl.h>
#include <GL/glu.h>
#define NO_SDL_GLEXT
#include <SDL/SDL_opengl.h>
