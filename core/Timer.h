// Millisecond clock of the main loop. Core keeps no platform clock of its
// own: the platform layer sets SDL's tick count as the tick source
// (platform/SDLTicks.h) before the kernel runs.
#pragma once

#include "core/MMObject.h"

#include <cstdint>

class Timer : public MMObject {
public:
    Timer();
    // Milliseconds since construction, with unsigned wrap-around.
    uint32_t GetTicks();
    // The tick source, read at construction and by GetTicks: SDL's once the
    // platform layer sets it, the steady clock's milliseconds before that;
    // tests set their own to drive the clock.
    static uint32_t (*tickSource)();

private:
    uint32_t startTicks;
};
