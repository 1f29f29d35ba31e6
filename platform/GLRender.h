// Owns the SDL video side: opens the OpenGL window, watches for the
// window's quit request, swaps buffers, closes video.
#pragma once

#include "core/Kernel.h"

#include <string>

class GLRender : public EventCatcher {
public:
    explicit GLRender(MMPointer<Kernel> kernel);
    ~GLRender() override;

    bool HandleEvent(Event event) override;
    bool OpenWindow(std::string caption, int width, int height, int bpp, bool fullscreen);
    // False when SDL reports a quit request. Keyboard and mouse events stay
    // queued for the input catcher; every other event is dropped.
    bool PumpEvents();
    bool SwapBuffers();
    bool CloseWindow();

    // The flags OpenWindow passes to SDL_SetVideoMode.
    static uint32_t VideoModeFlags(bool fullscreen, bool hardwareBlits);

private:
    // SDL 1.2 queues at most 127 events.
    static constexpr int queueCapacity = 128;
    static bool IsInput(uint8_t type);
};
