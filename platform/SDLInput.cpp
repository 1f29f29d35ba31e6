#include "platform/SDLInput.h"

#include "core/Report.h"

#include <SDL/SDL.h>
#include <cstring>
#include <vector>

SDLInput::SDLInput(MMPointer<Kernel> kernel_, bool grabMouse_)
    : EventCatcher(MMPointer<EventCatcher>()), kernel(kernel_), grabMouse(false), lastX(-1), lastY(-1), left(false),
      middle(false), right(false), curX(0), curY(0)
{
    std::memset(keys, 0, sizeof keys);
    std::memset(markedBy, 0, sizeof markedBy);
    kernel->AddCatcher(this, inputCatcherMask, 500);
    grabMouse = grabMouse_;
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
        key.state = 0;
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
    case SDL_MOUSEBUTTONUP:
    case SDL_QUIT: kept.push_back(*event); return 0;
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
            keys[unicode].state = 1;
        if (sym < keyCount) {
            keys[sym].state = 1;
            markedBy[sym] = unicode < keyCount ? static_cast<uint16_t>(unicode) : 0;
        }
        return true;
    }
    case SDL_KEYUP: {
        unsigned unicode = e.key.keysym.unicode;
        unsigned sym = e.key.keysym.sym;
        if (unicode < keyCount) {
            keys[unicode].state = 0;
            keys[unicode].heldMs = 0;
        }
        if (sym < keyCount) {
            KeyRecord& marked = keys[markedBy[sym]];
            marked.state = 0;
            marked.heldMs = 0;
            keys[sym].state = 0;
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
        if (e.button.button == 1)
            left = pressed;
        else if (e.button.button == 2)
            middle = pressed;
        else if (e.button.button == 3)
            right = pressed;
        return true;
    }
    default: return false;
    }
}

bool SDLInput::Update(unsigned elapsed)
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
    std::vector<SDL_Event> quits;
    for (const SDL_Event& kept : taken)
        if (!TakeInput(kept, moved))
            quits.push_back(kept);
    taken.clear();

    // The filter's quit requests go back first: the queue is empty, so the
    // other events cannot crowd them out.
    if (!quits.empty())
        SDL_PeepEvents(quits.data(), static_cast<int>(quits.size()), SDL_ADDEVENT, 0);
    if (!setAside.empty()) {
        if (lastType != SDL_VIDEOEXPOSE) {
            SDL_PeepEvents(setAside.data(), static_cast<int>(setAside.size()), SDL_ADDEVENT, 0);
        } else {
            // The frame's other events are dropped, but a quit request never is.
            quits.clear();
            for (const SDL_Event& kept : setAside)
                if (kept.type == SDL_QUIT)
                    quits.push_back(kept);
            if (!quits.empty())
                SDL_PeepEvents(quits.data(), static_cast<int>(quits.size()), SDL_ADDEVENT, 0);
        }
    }

    Event event;
    event.type = EventKeyboard;
    event.keyboard.modifiers = SDL_GetModState();
    for (int i = 0; i < keyCount; ++i) {
        KeyRecord& k = keys[i];
        event.keyboard.down[i] = k.state != 0 ? 1 : 0;
        k.repeatMs += static_cast<int32_t>(elapsed);
        if (k.state == 1) {
            k.state = 2;
            event.keyboard.typed[i] = 1;
            continue;
        }
        if (k.state == 2) {
            k.heldMs += static_cast<int32_t>(elapsed);
            if (k.heldMs > 700) {
                k.state = 3;
                event.keyboard.typed[i] = 1;
                continue;
            }
        }
        if (k.state == 3 && k.repeatMs > 30) {
            k.repeatMs = 0;
            event.keyboard.typed[i] = 1;
            continue;
        }
        if (k.state == 0) {
            k.repeatMs = 0;
            k.heldMs = 0;
        }
        event.keyboard.typed[i] = 0;
    }

    if (!kernel->Broadcast(this, event))
        return false;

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
        lastX = lastY = 200;
        SDL_WarpMouse(200, 200);
        SDL_ShowCursor(0);
    }
    return true;
}
