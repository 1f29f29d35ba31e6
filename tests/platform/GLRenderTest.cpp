// The video catcher (GLRender.cpp), alone and in the main loop after the
// input catcher, as the program runs them.
#include "platform/GLRender.h"
#include "platform/OpenGL.h"
#include "platform/SDLInput.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XClient.h"

#include <SDL/SDL.h>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>
#include <gtest/gtest.h>

namespace {

// Gives each test a Kernel with a video catcher built for it, and shuts SDL down afterwards even
// when a failed assertion ended the test early. Tests that run the main loop replace both members,
// since the input catcher has to join the kernel before the video catcher.
class GLRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "these tests need an X display";
        kernel = new Kernel();
        render = new GLRender(kernel);
    }
    void TearDown() override { SDL_Quit(); }
    MMPointer<Kernel> kernel;
    GLRender* render;
};

TEST_F(GLRenderTest, OpensTheRequestedWindowWithItsProjection)
{
    ASSERT_TRUE(render->OpenWindow("window test", 800, 600, 24, false));
    SDL_Surface* surface = SDL_GetVideoSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->w, 800);
    EXPECT_EQ(surface->h, 600);
    EXPECT_TRUE(surface->flags & SDL_OPENGL);
    char* caption = nullptr;
    SDL_WM_GetCaption(&caption, nullptr);
    ASSERT_NE(caption, nullptr);
    EXPECT_STREQ(caption, "window test");
    EXPECT_EQ(SDL_ShowCursor(-1), 1) << "a windowed request shows the pointer";

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);

    GLint mode;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);

    // 45 degrees vertically, aspect 800/600, near 1, far 10000.
    GLfloat p[16];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    double f = 1.0 / std::tan(22.5 * M_PI / 180.0);
    // Column order, built from f = cot(22.5 degrees) = 2.414: element 0 is f / 1.333 = 1.811 and
    // element 5 is f. Elements 10 and 14 are (far + near) / (near - far) and 2 x far x near /
    // (near - far).
    float expected[16] = {static_cast<float>(f / (800.0 / 600.0)),
                          0,
                          0,
                          0,
                          0,
                          static_cast<float>(f),
                          0,
                          0,
                          0,
                          0,
                          static_cast<float>(10001.0 / -9999.0),
                          -1,
                          0,
                          0,
                          static_cast<float>(20000.0 / -9999.0),
                          0};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(p[i], expected[i], 1e-5) << "element " << i;

    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.0f);
    EXPECT_EQ(clear[1], 0.0f);
    EXPECT_EQ(clear[2], 1.0f);
    EXPECT_EQ(clear[3], 0.0f);

    // GLEW's flags stay false until glewInit has run in a current context, so this also shows that
    // OpenWindow got that far.
    EXPECT_TRUE(GLEW_VERSION_2_0);
    EXPECT_TRUE(GLEW_ARB_vertex_buffer_object);

    // Drawing is real: a cleared frame reads back blue.
    glClear(GL_COLOR_BUFFER_BIT);
    GLubyte pixel[4];
    // Read before SwapBuffers, after which the back buffer's contents are undefined.
    glReadPixels(400, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[2], 255);
    EXPECT_TRUE(render->SwapBuffers());
    EXPECT_TRUE(render->CloseWindow());
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
}

TEST(GLRenderFlags, VideoModeFlags)
{
    // The first argument adds 0x80000000 and the second 0x00000100; the other bits are the same in
    // all three calls.
    EXPECT_EQ(GLRender::VideoModeFlags(false, false), 0x20000007u);
    EXPECT_EQ(GLRender::VideoModeFlags(true, false), 0xA0000007u);
    EXPECT_EQ(GLRender::VideoModeFlags(false, true), 0x20000107u);
}

TEST_F(GLRenderTest, PumpEventsKeepsInputDropsOtherEventsAndStopsAtAQuitRequest)
{
    ASSERT_TRUE(render->OpenWindow("pump", 64, 64, 24, false));
    SDL_Event drain;
    // Opening the window can queue events of its own, which would upset the exact counts below.
    while (SDL_PollEvent(&drain)) {
    }
    const uint8_t input[] = {SDL_KEYDOWN, SDL_MOUSEMOTION, SDL_KEYUP, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP};
    SDL_Event e{};
    for (uint8_t type : input) {
        // A user event goes in before each input event, so PumpEvents has to remove entries
        // between the ones it keeps: of 11 pushed, 5 remain.
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
        e.type = type;
        SDL_PushEvent(&e);
    }
    e.type = SDL_VIDEOEXPOSE;
    SDL_PushEvent(&e);
    EXPECT_TRUE(render->PumpEvents());
    SDL_Event kept[16];
    int n = SDL_PeepEvents(kept, 16, SDL_PEEKEVENT, SDL_ALLEVENTS);
    ASSERT_EQ(n, 5) << "keyboard and mouse events stay for the input catcher, nothing else circulates";
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(kept[i].type, input[i]) << "in their order, at " << i;
    while (SDL_PollEvent(&drain)) {
    }

    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    e.type = SDL_USEREVENT + 1;
    SDL_PushEvent(&e);
    // The quit request itself is taken off the queue and pumping stops there: the user event in
    // front is dropped, the one behind is not reached.
    EXPECT_FALSE(render->PumpEvents());
    SDL_Event rest[4];
    ASSERT_EQ(SDL_PeepEvents(rest, 4, SDL_PEEKEVENT, SDL_ALLEVENTS), 1) << "events behind the quit stay queued";
    EXPECT_EQ(rest[0].type, SDL_USEREVENT + 1);
}

// Records the keyboard state of every frame; on each one calls a hook.
class KeyboardProbe : public EventCatcher {
public:
    KeyboardProbe() : EventCatcher(MMPointer<EventCatcher>()) {}
    bool HandleEvent(Event event) override
    {
        if (event.type == EventKeyboard) {
            // Stored before the hook runs, so a hook can take frames.size() - 1 as the index of
            // the frame it is handling.
            frames.push_back(event.keyboard);
            if (onKeyboard)
                onKeyboard(event.keyboard);
        }
        // Only an update with a hook can return false, which is how a test ends Run.
        if (event.type == EventUpdate && onUpdate)
            return onUpdate();
        return true;
    }
    std::vector<KeyboardState> frames;
    std::function<void(const KeyboardState&)> onKeyboard;
    std::function<bool()> onUpdate;
};

TEST_F(GLRenderTest, AKeyReleasedDuringTheFrameIsUpInTheNextFrame)
{
    // The kernel from SetUp already holds a video catcher, so a fresh one is needed to put the
    // input catcher first. The key release is then read by the video catcher's pump, after this
    // frame's keyboard event has gone out, and has to survive until the input catcher's turn in
    // the next frame.
    kernel = new Kernel();
    new SDLInput(kernel, false);
    render = new GLRender(kernel);
    KeyboardProbe* app = new KeyboardProbe();
    kernel->AddCatcher(app, CategoryBit(CategoryUpdate) | CategoryBit(CategoryKeyboard), 500);

    testsupport::XClient x;
    ASSERT_TRUE(x.Connected());
    // The process id keeps FindWindow from picking the window of another test process on the same
    // display.
    const std::string title = "key release test " + std::to_string(getpid());
    const SDLKey a = SDLK_a;
    int pressedAt = -1;
    int updates = 0;
    uint32_t releasedTicks = 0;
    app->onKeyboard = [&](const KeyboardState& keys) {
        if (pressedAt < 0 && keys.down[a]) {
            // Released while the application handles this frame's keys:
            // the video catcher's pump reads the release later in the frame.
            pressedAt = static_cast<int>(app->frames.size()) - 1;
            x.Key("a", false);
            // Gives the release time to arrive before the video catcher pumps, so that it falls in
            // the same frame.
            SDL_Delay(50);
            releasedTicks = SDL_GetTicks();
        }
    };
    app->onUpdate = [&]() {
        if (++updates == 1) {
            SDL_WM_SetCaption(title.c_str(), nullptr);
            unsigned long window = x.FindWindow(title, 5000);
            EXPECT_NE(window, 0u);
            x.Focus(window);
            x.Key("a", true);
        }
        // At 10 ms or more per update, the limit of 1000 updates waits about ten seconds for the
        // press.
        SDL_Delay(10);
        // Long enough after the release for a stuck key to repeat; a
        // safety net if the press never arrives.
        if (pressedAt >= 0)
            return SDL_GetTicks() - releasedTicks < 1200;
        return updates < 1000;
    };
    EXPECT_TRUE(kernel->Run());
    ASSERT_GE(pressedAt, 0) << "the key press never arrived";
    // Without a frame after the press, the last loop would check nothing and pass.
    ASSERT_GT(app->frames.size(), static_cast<size_t>(pressedAt + 1));
    int typed = 0;
    for (const KeyboardState& keys : app->frames)
        typed += keys.typed[a];
    EXPECT_EQ(typed, 1) << "typed once";
    for (size_t i = pressedAt + 1; i < app->frames.size(); ++i)
        ASSERT_EQ(app->frames[i].down[a], 0) << "still down " << i - pressedAt << " frames after its release";
}

// Counts the updates it sees; calls a hook on each.
class Probe : public EventCatcher {
public:
    Probe() : EventCatcher(MMPointer<EventCatcher>()) {}
    bool HandleEvent(Event event) override
    {
        if (event.type == EventUpdate) {
            ++updates;
            if (onUpdate)
                return onUpdate(updates);
        }
        if (event.type == EventReleaseResources)
            ++releases;
        return true;
    }
    int updates = 0;
    int releases = 0;
    std::function<bool(int)> onUpdate;
};

TEST_F(GLRenderTest, CloseBoxEndsTheRunAtTheNextUpdate)
{
    // Registration order as in the program: input, video, application.
    kernel = new Kernel();
    Probe* beforeVideo = new Probe();
    SDLInput* input = new SDLInput(kernel, false);
    // Joins between the input and video catchers, so it still sees the update at which the video
    // catcher ends the run.
    kernel->AddCatcher(beforeVideo, CategoryBit(CategoryUpdate), 500);
    render = new GLRender(kernel);
    Probe* app = new Probe();
    kernel->AddCatcher(app, applicationMask, 500);

    // Other tests may have windows open on the same display: give this one
    // a title of its own before closing it.
    std::string title = "close box test " + std::to_string(getpid());
    int sentAt = 0;
    uint32_t sentTicks = 0;
    app->onUpdate = [&](int frame) {
        if (frame == 1)
            SDL_WM_SetCaption(title.c_str(), nullptr);
        if (frame == 5) {
            EXPECT_TRUE(testsupport::SendDeleteWindow(title));
            sentAt = frame;
            sentTicks = SDL_GetTicks();
        }
        // A safety net; the close box must end the run long before.
        return sentAt == 0 || SDL_GetTicks() - sentTicks < 20000;
    };
    EXPECT_TRUE(kernel->Run());
    (void)input;
    EXPECT_EQ(sentAt, 5);
    EXPECT_LT(SDL_GetTicks() - sentTicks, 20000u) << "the close box did not end the run";
    // This also rules out the safety net: had the application ended the run, both probes would
    // have counted the same number of updates. With the close request met on update 7, beforeVideo
    // counts 7 and app 6.
    EXPECT_EQ(beforeVideo->updates, app->updates + 1) << "the application's update of the last frame does not run";
    EXPECT_EQ(app->releases, 1);
}

TEST(GLRenderNoDisplay, OpenWindowFailsAndTheKernelReportsIt)
{
    // This style runs the test program again for the child, so it starts without SDL or display
    // state from earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The kernel's result becomes the exit code, 3 for a failed Run. The missing DISPLAY stays
    // confined to the child process.
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            MMPointer<Kernel> kernel(new Kernel());
            new SDLInput(kernel, false);
            new GLRender(kernel);
            std::exit(kernel->Run() ? 0 : 3);
        },
        ::testing::ExitedWithCode(3), "Error sending openwindow event\n");
}

} // namespace
