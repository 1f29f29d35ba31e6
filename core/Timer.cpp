#include "core/Timer.h"

#include <SDL/SDL.h>
#include <cstdio>

static uint32_t SDLTicks() { return SDL_GetTicks(); }

uint32_t (*Timer::tickSource)() = SDLTicks;

Timer::Timer()
{
    if (!SDL_WasInit(SDL_INIT_TIMER)) {
        if (SDL_InitSubSystem(SDL_INIT_TIMER | SDL_INIT_NOPARACHUTE) < 0) {
            std::fprintf(stderr, "SDL_InitSubSystem() failed. SDL Error: %s\n", SDL_GetError());
            std::fflush(stderr);
            SDL_QuitSubSystem(SDL_INIT_TIMER);
        }
    }
    startTicks = tickSource();
}

uint32_t Timer::GetTicks()
{
    return tickSource() - startTicks;
}
