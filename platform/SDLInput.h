// Turns SDL's keyboard and mouse events into EventKeyboard (every frame)
// and EventMouse (when the pointer moved or a button changed), with key
// auto-repeat.
#pragma once

#include "core/Kernel.h"

#include <cstdint>

struct KeyRecord {
    uint32_t state;   // 0 up, 1 pressed in this frame, 2 held, 3 repeating
    int32_t heldMs;   // time spent in state 2
    int32_t repeatMs; // time since last up or last repeat stroke
};

class SDLInput : public EventCatcher {
public:
    SDLInput(MMPointer<Kernel> kernel, bool grabMouse);
    ~SDLInput() override;

    bool HandleEvent(Event event) override;
    bool Init();
    bool Shutdown();
    bool Update(unsigned elapsedMs);

    static const int keyCount = KeyboardState::keyCount;

private:
    MMPointer<Kernel> kernel;
    bool grabMouse;
    int32_t lastX, lastY;
    bool left, middle, right;
    int32_t curX, curY;
    KeyRecord keys[keyCount];
    // The Unicode record each key symbol's key-down marked, so that its
    // key-up (which carries no character) clears that record too.
    uint16_t markedBy[keyCount];
};
