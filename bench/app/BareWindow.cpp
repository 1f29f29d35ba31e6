// The floor for the demonstration's frame time: an 800 by 600 SDL OpenGL
// window that only clears and swaps. Runs for the given seconds (default
// 12) and reports like the demonstration does, every five seconds.
#include "platform/OpenGL.h"

#include <SDL/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    int seconds = argc > 1 ? std::atoi(argv[1]) : 12;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (!SDL_SetVideoMode(800, 600, 24, SDL_OPENGL)) {
        std::fprintf(stderr, "SDL_SetVideoMode failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_WM_SetCaption("bare window", nullptr);
    glClearColor(0, 0, 1, 1);
    Uint32 start = SDL_GetTicks(), last = start;
    int frames = 0;
    while (SDL_GetTicks() - start < static_cast<Uint32>(seconds) * 1000) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapBuffers();
        ++frames;
        Uint32 now = SDL_GetTicks();
        if (now - last > 5000) {
            float elapsed = static_cast<float>(now - last) / 1000.0f;
            std::cerr << frames << " frames in " << elapsed << " seconds = " << frames / elapsed << " FPS" << std::endl;
            frames = 0;
            last = now;
        }
    }
    SDL_Quit();
    return 0;
}
