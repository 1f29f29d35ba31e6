/*
 * Gives Timer a plain function that forwards to SDL_GetTicks, after trying to start SDL's timer
 * subsystem if it is not yet running.
 */
#include "platform/SDLTicks.h"

#include "core/Report.h"
#include "core/Timer.h"

#include <SDL/SDL.h>
#include <string>

static uint32_t SDLTicks()
{
    return SDL_GetTicks();
}

void UseSDLTicks()
{
    if (!SDL_WasInit(SDL_INIT_TIMER)) {
        if (SDL_InitSubSystem(SDL_INIT_TIMER | SDL_INIT_NOPARACHUTE) < 0) {
            ReportLine(std::string("SDL_InitSubSystem() failed. SDL Error: ") + SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_TIMER);
        }
    }
    Timer::tickSource = SDLTicks;
}
