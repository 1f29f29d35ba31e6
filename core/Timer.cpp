/*
 * Measures milliseconds as the tick source's reading now minus the reading taken at construction;
 * replacing the source between the two mixes unrelated clocks.
 */
#include "core/Timer.h"

#include <chrono>

static uint32_t SteadyTicks()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

uint32_t (*Timer::tickSource)() = SteadyTicks;

Timer::Timer() : startTicks(tickSource()) {}

uint32_t Timer::GetTicks()
{
    return tickSource() - startTicks;
}
