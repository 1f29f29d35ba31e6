// Millisecond clock of the main loop, from SDL's tick count.
#pragma once

#include "core/MMObject.h"

#include <cstdint>

class Timer : public MMObject {
public:
    Timer();
    // Milliseconds since construction, with unsigned wrap-around.
    uint32_t GetTicks();
    // The tick source; replaceable so that tests can drive the clock.
    static uint32_t (*tickSource)();

private:
    uint32_t startTicks;
};
