// Tests Application.cpp's frame with the widgets of "my.gui": once the loop
// runs it allocates nothing. Every widget is drawn and polled each frame,
// so an allocation there is one per widget per frame.
#include "app/Application.h"
#include "gui/GUI.h"
#include "tests/support/TestWindow.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <unistd.h>

// Under the sanitizers the allocation functions are the sanitizer's own (and
// Mesa's JIT pairs them in ways a replacement upsets): the plain build counts.
#if defined(__SANITIZE_ADDRESS__)
#define COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef COUNT_ALLOCATIONS
#define COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

#if COUNT_ALLOCATIONS
// Counting replacements of the global allocation functions; the compiler
// cannot see that the pair matches.
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    if (counting)
        ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#endif

namespace {

class FrameAllocation : public testsupport::GLTest {};

TEST_F(FrameAllocation, SteadyFramesAllocateNothing)
{
    if (!COUNT_ALLOCATIONS)
        GTEST_SKIP() << "allocations are counted in the plain build";
    ASSERT_EQ(chdir(ENGINE_SOURCE_DIR "/data"), 0);
    Application* app = new Application();
    for (uint32_t type : {EventLoadGraphicsResources, EventInitialSetup}) {
        Event e;
        e.type = type;
        app->HandleEvent(e);
    }
    ASSERT_FALSE(guiRootWindows.empty()) << "my.gui did not load";

    Event mouse;
    mouse.type = EventMouse;
    mouse.mouse.x = 400;
    mouse.mouse.y = 150; // over the demonstration's window
    auto frame = [&] {
        app->HandleEvent(mouse);
        app->Update(16);
        app->Render(true);
    };
    for (int i = 0; i < 5; ++i)
        frame();
    counting = true;
    for (int i = 0; i < 20; ++i)
        frame();
    counting = false;
    EXPECT_EQ(allocations.load(), 0) << "allocations in 20 frames";
}

} // namespace
