/*
 * Opens an SDL window with an OpenGL context, reads single pixels back and shuts the video
 * subsystem down again. GLTest opens the window before a test and closes it afterwards; a failed
 * step prints its reason and fails the test.
 */
#include "tests/support/TestWindow.h"

#include "platform/OpenGL.h"

#include <SDL/SDL.h>
#include <cstdio>

namespace testsupport {

bool OpenGLWindow(int width, int height)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) {
        std::fprintf(stderr, "test window: SDL video init failed: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (!SDL_SetVideoMode(width, height, 24, SDL_OPENGL)) {
        std::fprintf(stderr, "test window: SDL_SetVideoMode failed: %s\n", SDL_GetError());
        return false;
    }
    // GLEW looks up its functions in the current context, so the window must exist first.
    if (glewInit() != GLEW_OK) {
        std::fprintf(stderr, "test window: glewInit failed\n");
        return false;
    }
    glViewport(0, 0, width, height);
    return true;
}

void CloseGLWindow()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Pixel ReadPixel(int x, int y)
{
    Pixel p{0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads what was drawn but not yet swapped; y counts from the bottom row.
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    return p;
}

void GLTest::SetUp()
{
    ASSERT_TRUE(OpenGLWindow(WindowWidth(), WindowHeight())) << "no OpenGL window (is DISPLAY set?)";
}

void GLTest::TearDown()
{
    CloseGLWindow();
}

} // namespace testsupport
