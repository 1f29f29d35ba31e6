// SDL's tick count as the main loop's clock.
#pragma once

// Starts SDL's timer subsystem unless it runs (a failure is reported and
// the ticks are used all the same) and makes SDL_GetTicks the tick source
// of every Timer made from now on. SDL restarts its count when it first
// starts, so this comes before the kernel makes its Timer.
void UseSDLTicks();
