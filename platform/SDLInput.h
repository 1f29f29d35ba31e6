// Turns SDL's keyboard and mouse events into EventKeyboard (every frame)
// and EventMouse (when the pointer moved or a button changed), with key
// auto-repeat.
#pragma once

#include "core/Kernel.h"

#include <cstdint>
#include <vector>

union SDL_Event;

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
    // SDL's queue holds 127 events and drops the rest, so a long frame with
    // the pointer moving would lose what comes behind the motion. SDL shows
    // every event to its filter before queueing it: the filter keeps key and
    // button events and quit requests here, in order, and merges motions
    // into the latest position.
    static int FilterEvent(const SDL_Event* event);
    // Applies a key, button or motion event; false for any other type.
    bool TakeInput(const SDL_Event& e, bool& moved);

    // The catcher whose frames take what the filter keeps (SDL's filter
    // carries no pointer of its own); null when there is none.
    static SDLInput* filtering;
    std::vector<SDL_Event> taken;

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
