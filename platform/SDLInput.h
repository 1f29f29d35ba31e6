// Turns SDL's keyboard and mouse events into EventKeyboard (every frame)
// and EventMouse (when the pointer moved or a button changed), with key
// auto-repeat.
#pragma once

#include "core/Kernel.h"

#include <csignal>
#include <cstdint>
#include <vector>

union SDL_Event;

// Where a key is in its cycle of strokes.
enum KeyState : uint32_t {
    KeyUp = 0,
    KeyPressed = 1, // went down in this frame
    KeyHeld = 2,
    KeyRepeating = 3,
};

struct KeyRecord {
    KeyState state;
    int32_t heldMs;   // time spent held, before repeating
    int32_t repeatMs; // time since last up or last repeat stroke
};

class SDLInput : public EventCatcher {
public:
    SDLInput(MMPointer<Kernel> initialKernel, bool initialGrabMouse);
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
    // button events here, in order, merges motions into the latest position
    // and notes quit requests.
    static int FilterEvent(const SDL_Event* event);
    // Applies a key, button or motion event; false for any other type.
    bool TakeInput(const SDL_Event& e, bool& moved);

    // The stages of a frame. Takes every event SDL has for this frame and
    // puts back what the video catcher reads; true when the pointer moved
    // or a button changed.
    bool DrainQueue();
    // Puts back a quit request the filter took, then the events set aside,
    // unless the last one taken from the queue was a video expose: then
    // only their quit requests.
    static void PutBack(bool quitRequested, std::vector<SDL_Event>& setAside, uint8_t lastType);
    // Moves each key on through its cycle and fills the frame's keyboard
    // record with what is down and what was typed.
    void StepKeys(unsigned elapsedMs, KeyboardState& keyboard);
    // Sends event, which carries the frame's keyboard record, as the mouse
    // event when the pointer moved (not the first time), then holds the
    // pointer at the grab point if asked to; false when it was refused.
    bool SendPointer(bool moved, Event& event);

    // The catcher whose frames take what the filter keeps (SDL's filter
    // carries no pointer of its own); null when there is none.
    static SDLInput* filtering;
    std::vector<SDL_Event> taken;
    volatile std::sig_atomic_t quitTaken = 0;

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
