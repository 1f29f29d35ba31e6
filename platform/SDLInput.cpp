#include "platform/SDLInput.h"

#include "core/Report.h"
#include "platform/SDLTicks.h"

#include <SDL/SDL.h>
#include <cstring>
#include <vector>

namespace {

// A held key types again once it has been held this long, then each time
// this much more has passed (at most once a frame).
const int32_t repeatDelayMs = 700;
const int32_t repeatIntervalMs = 30;
// Where a grabbed pointer is held, on both axes.
const int32_t grabPoint = 200;

} // namespace

SDLInput::SDLInput(MMPointer<Kernel> initialKernel, bool initialGrabMouse)
    : EventCatcher(MMPointer<EventCatcher>()), kernel(initialKernel), grabMouse(false), lastX(-1), lastY(-1),
      left(false), middle(false), right(false), curX(0), curY(0)
{
    std::memset(keys, 0, sizeof keys);
    std::memset(markedBy, 0, sizeof markedBy);
    kernel->AddCatcher(this, inputCatcherMask, inputCatcherPriority);
    grabMouse = initialGrabMouse;
    // The frames this catcher reads input for are timed by SDL's clock too;
    // it is set here, before the kernel runs and makes its Timer.
    UseSDLTicks();
}

SDLInput* SDLInput::filtering = nullptr;

SDLInput::~SDLInput()
{
    if (filtering == this)
        filtering = nullptr;
}

bool SDLInput::HandleEvent(Event event)
{
    switch (event.type) {
    case EventUpdate: return Update(event.time.elapsed);
    case EventLoadResources: return Init();
    case EventReleaseResources: return Shutdown();
    default: return true;
    }
}

bool SDLInput::Init()
{
    if (!SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_NOPARACHUTE) < 0) {
        ReportLine(std::string("SDL_Init() failed. SDL Error: ") + SDL_GetError());
        SDL_Quit();
        return false;
    }
    for (KeyRecord& key : keys)
        key.state = KeyUp;
    left = middle = right = false;
    SDL_EnableUNICODE(1);
    return true;
}

bool SDLInput::Shutdown()
{
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    return true;
}

int SDLInput::FilterEvent(const SDL_Event* event)
{
    if (!filtering)
        return 1;
    std::vector<SDL_Event>& kept = filtering->taken;
    switch (event->type) {
    case SDL_MOUSEMOTION:
        if (!kept.empty() && kept.back().type == SDL_MOUSEMOTION) {
            kept.back() = *event;
            return 0;
        }
        kept.push_back(*event);
        return 0;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: kept.push_back(*event); return 0;
    case SDL_QUIT:
        // Only noted: SDL also sends it from its own handler of SIGTERM.
        filtering->quitTaken = 1;
        return 0;
    default: return 1;
    }
}

bool SDLInput::TakeInput(const SDL_Event& e, bool& moved)
{
    switch (e.type) {
    case SDL_KEYDOWN: {
        unsigned unicode = e.key.keysym.unicode;
        unsigned sym = e.key.keysym.sym;
        // A character beyond the table has no record; the symbol still counts.
        if (unicode < keyCount)
            keys[unicode].state = KeyPressed;
        if (sym < keyCount) {
            keys[sym].state = KeyPressed;
            markedBy[sym] = unicode < keyCount ? static_cast<uint16_t>(unicode) : 0;
        }
        return true;
    }
    case SDL_KEYUP: {
        unsigned unicode = e.key.keysym.unicode;
        unsigned sym = e.key.keysym.sym;
        if (unicode < keyCount) {
            keys[unicode].state = KeyUp;
            keys[unicode].heldMs = 0;
        }
        if (sym < keyCount) {
            KeyRecord& marked = keys[markedBy[sym]];
            marked.state = KeyUp;
            marked.heldMs = 0;
            keys[sym].state = KeyUp;
            keys[sym].heldMs = 0;
        }
        return true;
    }
    case SDL_MOUSEMOTION:
        curX = e.motion.x;
        curY = e.motion.y;
        moved = true;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        curX = e.button.x;
        curY = e.button.y;
        moved = true;
        bool pressed = e.button.state == SDL_PRESSED;
        if (e.button.button == SDL_BUTTON_LEFT)
            left = pressed;
        else if (e.button.button == SDL_BUTTON_MIDDLE)
            middle = pressed;
        else if (e.button.button == SDL_BUTTON_RIGHT)
            right = pressed;
        return true;
    }
    default: return false;
    }
}

bool SDLInput::Update(unsigned elapsedMs)
{
    const bool moved = DrainQueue();
    Event event;
    event.type = EventKeyboard;
    StepKeys(elapsedMs, event.keyboard);
    if (!kernel->Broadcast(this, event))
        return false;
    return SendPointer(moved, event);
}

bool SDLInput::DrainQueue()
{
    bool moved = false;
    SDL_PumpEvents();
    std::vector<SDL_Event> setAside;
    uint8_t lastType = 0;
    SDL_Event e;
    // What is queued came before the filter was installed, or was pushed.
    while (SDL_PollEvent(&e)) {
        lastType = e.type;
        if (!TakeInput(e, moved))
            setAside.push_back(e);
    }
    // Opening the window resets SDL's filter. Setting it empties the queue,
    // which is empty already.
    filtering = this;
    if (SDL_GetEventFilter() != FilterEvent)
        SDL_SetEventFilter(FilterEvent);
    for (const SDL_Event& kept : taken)
        TakeInput(kept, moved);
    taken.clear();
    const bool quit = quitTaken != 0;
    quitTaken = 0;
    PutBack(quit, setAside, lastType);
    return moved;
}

void SDLInput::PutBack(bool quitRequested, std::vector<SDL_Event>& setAside, uint8_t lastType)
{
    // A quit request the filter took goes back first: the queue is empty,
    // so the other events cannot crowd it out.
    if (quitRequested) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PeepEvents(&quit, 1, SDL_ADDEVENT, 0);
    }
    if (setAside.empty())
        return;
    if (lastType != SDL_VIDEOEXPOSE) {
        SDL_PeepEvents(setAside.data(), static_cast<int>(setAside.size()), SDL_ADDEVENT, 0);
        return;
    }
    // The frame's other events are dropped, but a quit request never is.
    std::vector<SDL_Event> quits;
    for (const SDL_Event& kept : setAside)
        if (kept.type == SDL_QUIT)
            quits.push_back(kept);
    if (!quits.empty())
        SDL_PeepEvents(quits.data(), static_cast<int>(quits.size()), SDL_ADDEVENT, 0);
}

void SDLInput::StepKeys(unsigned elapsedMs, KeyboardState& keyboard)
{
    keyboard.modifiers = SDL_GetModState();
    const int32_t elapsed = static_cast<int32_t>(elapsedMs);
    for (int i = 0; i < keyCount; ++i) {
        KeyRecord& k = keys[i];
        keyboard.down[i] = k.state != KeyUp ? 1 : 0;
        k.repeatMs += elapsed;
        if (k.state == KeyPressed) {
            k.state = KeyHeld;
            keyboard.typed[i] = 1;
            continue;
        }
        if (k.state == KeyHeld) {
            k.heldMs += elapsed;
            if (k.heldMs > repeatDelayMs) {
                k.state = KeyRepeating;
                keyboard.typed[i] = 1;
                continue;
            }
        }
        if (k.state == KeyRepeating && k.repeatMs > repeatIntervalMs) {
            k.repeatMs = 0;
            keyboard.typed[i] = 1;
            continue;
        }
        if (k.state == KeyUp) {
            k.repeatMs = 0;
            k.heldMs = 0;
        }
        keyboard.typed[i] = 0;
    }
}

bool SDLInput::SendPointer(bool moved, Event& event)
{
    if (moved) {
        bool first = lastY == -1;
        event.type = EventMouse;
        event.mouse.dx = curX - lastX;
        event.mouse.dy = lastY - curY;
        event.mouse.dz = 0;
        event.mouse.x = curX;
        event.mouse.y = curY;
        event.mouse.z = 0;
        event.mouse.left = left;
        event.mouse.middle = middle;
        event.mouse.right = right;
        lastX = curX;
        lastY = curY;
        if (!first && !kernel->Broadcast(this, event))
            return false;
    }
    if (grabMouse) {
        lastX = lastY = grabPoint;
        SDL_WarpMouse(grabPoint, grabPoint);
        SDL_ShowCursor(SDL_DISABLE);
    }
    return true;
}
