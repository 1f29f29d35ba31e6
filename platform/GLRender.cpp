/*
 * Turns kernel events into SDL 1.2 video and OpenGL calls: the constructor registers the object,
 * and HandleEvent then routes the events it knows to a method and hands back that method's bool.
 * The open event has to come first, because SDL_SetVideoMode creates the context that drawing and
 * buffer swaps need. False comes back for a quit request or when video cannot be set up. The
 * object keeps no window state of its own; that lives in SDL.
 */
#include "platform/GLRender.h"

#include "core/Report.h"
#include "platform/OpenGL.h"

#include <SDL/SDL.h>

GLRender::GLRender(MMPointer<Kernel> kernel) : EventCatcher(MMPointer<EventCatcher>())
{
    kernel->AddCatcher(this, videoCatcherMask, videoCatcherPriority);
}

GLRender::~GLRender() {}

bool GLRender::HandleEvent(Event event)
{
    switch (event.type) {
    case EventUpdate: return PumpEvents();
    case EventRender: return SwapBuffers();
    case EventOpenWindow:
        return OpenWindow(event.window.caption, event.window.width, event.window.height, event.window.bpp,
                          event.window.fullscreen);
    case EventQuit: return CloseWindow();
    // An event without a case counts as handled, so it cannot be mistaken for a failed open or a
    // quit request.
    default: return true;
    }
}

uint32_t GLRender::VideoModeFlags(bool fullscreen, bool hardwareBlits)
{
    uint32_t flags = SDL_OPENGL | SDL_HWSURFACE | SDL_ASYNCBLIT | SDL_HWPALETTE;
    if (fullscreen)
        flags |= SDL_FULLSCREEN;
    if (hardwareBlits)
        flags |= SDL_HWACCEL;
    return flags;
}

bool GLRender::OpenWindow(std::string caption, int width, int height, int bpp, bool fullscreen)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) {
        ReportLine(std::string("SDL_Init() failed. SDL Error: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_ShowCursor(fullscreen ? SDL_DISABLE : SDL_ENABLE);
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info) {
        ReportLine(std::string("SDL_GetVideoInfo() failed. SDL Error: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    uint32_t flags = VideoModeFlags(fullscreen, info->blit_hw != 0);
    // SDL reads this attribute when it creates the context, so it must be set before
    // SDL_SetVideoMode.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (!SDL_SetVideoMode(width, height, bpp, flags)) {
        ReportLine(std::string("SDL_SetVideoMode() Failed. SDL_Error: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_WM_SetCaption(caption.c_str(), nullptr);

    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    // The casts keep the fraction: 800 by 600 gives 1.333, where integer division would give 1.
    gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 1.0, 10000.0);
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0, 0, 1, 0);

    // GLEW looks up its entry points through the current context, so this cannot move above
    // SDL_SetVideoMode.
    if (glewInit() != GLEW_OK) {
        return ReportLine("error initialising GLee");
    }
    return true;
}

bool GLRender::PumpEvents()
{
    SDL_PumpEvents();
    // The pump has just read what arrived while the frame was being
    // handled. The input catcher's filter keeps the input and quit requests
    // for its next frame; input found queued without it goes back, in
    // order, for that frame too. Nothing reads the other events, so they
    // are dropped and the queue cannot fill up.
    SDL_Event input[queueCapacity];
    int count = 0;
    SDL_Event e;
    while (count < queueCapacity && SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT)
            return false;
        if (IsInput(e.type))
            input[count++] = e;
    }
    // Input goes back only after the loop has ended; returned inside it, the same event would be
    // polled again at once.
    if (count > 0)
        SDL_PeepEvents(input, count, SDL_ADDEVENT, 0);
    return true;
}

bool GLRender::IsInput(uint8_t type)
{
    return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN ||
           type == SDL_MOUSEBUTTONUP;
}

bool GLRender::SwapBuffers()
{
    SDL_GL_SwapBuffers();
    return true;
}

bool GLRender::CloseWindow()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}
