/*
 * Measures time from construction by subtracting a stored start tick, first starting SDL's timer
 * subsystem if needed. A failed start is reported and construction continues.
 */
#include "core/Timer.h"

#include "core/Report.h"

#include <SDL/SDL.h>

static uint32_t SDLTicks()
{
    return SDL_GetTicks();
}

uint32_t (*Timer::tickSource)() = SDLTicks;

Timer::Timer()
{
    if (!SDL_WasInit(SDL_INIT_TIMER)) {
        if (SDL_InitSubSystem(SDL_INIT_TIMER | SDL_INIT_NOPARACHUTE) < 0) {
            ReportLine(std::string("SDL_InitSubSystem() failed. SDL Error: ") + SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_TIMER);
        }
    }
    startTicks = tickSource();
}

uint32_t Timer::GetTicks()
{
    // A start of 0xFFFFFFF0 and a tick of 0x10 give 32.
    return tickSource() - startTicks;
}
