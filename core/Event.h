// The event record handed by value to every catcher, and its parts.
#pragma once

#include <cstdint>
#include <string>

enum EventType : uint32_t {
    EventLoadResources = 16,
    EventOpenWindow = 17,
    EventLoadGraphicsResources = 18,
    EventInitialSetup = 19,
    EventUpdate = 20,
    EventRender = 21,
    EventPostRender = 22,
    EventMouse = 23,
    EventKeyboard = 24,
    EventQuit = 25,
    EventReleaseResources = 26,
};

// Category numbers: bit c of a catcher's mask subscribes it to category c.
enum EventCategory : uint32_t {
    CategoryResources = 0,  // 16, 26 (second)
    CategoryWindow = 1,     // 17, 25
    CategoryGraphics = 2,   // 18, 26 (first)
    CategorySetup = 3,      // 19
    CategoryUpdate = 4,     // 20
    CategoryRender = 5,     // 21
    CategoryMouse = 6,      // 23
    CategoryPostRender = 7, // 22
    CategoryKeyboard = 8,   // 24
    CategoryCount = 9,
};

// The mask bit of one category.
constexpr uint32_t CategoryBit(EventCategory category)
{
    return 1u << category;
}

// The masks the engine's own catchers register with.
// Input: start-up and shut-down, the window's events, updates, after-render.
constexpr uint32_t inputCatcherMask = CategoryBit(CategoryResources) | CategoryBit(CategoryWindow) |
                                      CategoryBit(CategoryUpdate) | CategoryBit(CategoryPostRender);
// Video: the window's events, updates, rendering.
constexpr uint32_t videoCatcherMask =
    CategoryBit(CategoryWindow) | CategoryBit(CategoryUpdate) | CategoryBit(CategoryRender);
// The application: everything from the window on, except after-render.
constexpr uint32_t applicationMask = CategoryBit(CategoryWindow) | CategoryBit(CategoryGraphics) |
                                     CategoryBit(CategorySetup) | CategoryBit(CategoryUpdate) |
                                     CategoryBit(CategoryRender) | CategoryBit(CategoryMouse) |
                                     CategoryBit(CategoryKeyboard);

// The priorities they register with. Each registration keeps its priority,
// but nothing reads it: delivery follows registration order.
constexpr uint32_t inputCatcherPriority = 500;
constexpr uint32_t videoCatcherPriority = 700;
constexpr uint32_t applicationPriority = 500;

struct MouseState {
    int32_t x, y, z;
    int32_t dx, dy, dz; // dy positive upwards; set only by the sender of EventMouse
    bool left, middle, right;

    MouseState() : x(0), y(0), z(0), dx(0), dy(0), dz(0), left(false), middle(false), right(false) {}
};

struct KeyboardState {
    static const int keyCount = 512;
    uint8_t down[keyCount];
    uint8_t typed[keyCount];
    uint32_t modifiers;

    KeyboardState();
};

struct TimeState {
    uint32_t elapsed;
    TimeState() : elapsed(0) {}
};

struct WindowSettings {
    // The caption of the window the kernel opens at start-up; a fresh
    // record has none.
    static constexpr const char* startupCaption = "Quellix Application";

    std::string caption;
    int32_t width;
    int32_t height;
    int32_t bpp;
    bool fullscreen;

    WindowSettings() : width(800), height(600), bpp(24), fullscreen(false) {}
};

struct Event {
    uint32_t type;
    MouseState mouse;
    KeyboardState keyboard;
    TimeState time;
    WindowSettings window;

    Event() : type(0) {}
};
