// The input catcher: alone on SDL's dummy driver with events pushed by
// hand, and in a real window beside the video catcher with real X input.
#include "platform/SDLInput.h"

#include "platform/GLRender.h"
#include "tests/support/XClient.h"

#include <SDL/SDL.h>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Keeps every keyboard and mouse event it is given.
class InputLog : public EventCatcher {
public:
    InputLog() : EventCatcher(MMPointer<EventCatcher>()) {}
    bool HandleEvent(Event event) override
    {
        if (event.type == EventKeyboard)
            keyboard.push_back(event.keyboard);
        if (event.type == EventMouse)
            mouse.push_back(event.mouse);
        // The event is logged before it is refused, so a refused event still appears in the lists.
        return event.type != refuse;
    }
    std::vector<KeyboardState> keyboard;
    std::vector<MouseState> mouse;
    uint32_t refuse = 0;
};

class SDLInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dummy driver needs no display; later tests in this process
        // get the driver they had before (TearDown).
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        // Remembered apart from the value, because a variable that was unset must be unset again
        // and not restored as an empty string.
        hadDriver = driver != nullptr;
        savedDriver = driver ? driver : "";
        // Has to be set before the video subsystem starts, since SDL picks its driver then.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
        kernel = new Kernel();
        input = new SDLInput(kernel, false);
        log = new InputLog();
        kernel->AddCatcher(log, CategoryBit(CategoryMouse) | CategoryBit(CategoryKeyboard), 500);
        ASSERT_TRUE(input->Init());
    }
    void TearDown() override
    {
        // SDL is shut down before the variable is restored, so the next start in this process
        // chooses its driver afresh.
        SDL_Quit();
        if (hadDriver)
            setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }

    static void PushKey(uint8_t type, SDLKey sym, uint16_t unicode)
    {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union whose members all begin with the type, so this writes the same byte
        // as the line above.
        e.key.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.unicode = unicode;
        SDL_PushEvent(&e);
    }
    static void PushMotion(int x, int y)
    {
        // Only the absolute position is filled in and the relative fields stay 0. The dx and dy
        // that tests expect must therefore come from the position SDLInput remembers.
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<uint16_t>(x);
        e.motion.y = static_cast<uint16_t>(y);
        SDL_PushEvent(&e);
    }
    static void PushButton(bool down, int button, int x, int y)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = static_cast<uint8_t>(button);
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<uint16_t>(x);
        e.button.y = static_cast<uint16_t>(y);
        SDL_PushEvent(&e);
    }
    static void PushOther(uint8_t type)
    {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    static std::vector<uint8_t> QueuedTypes()
    {
        SDL_Event events[128];
        // Peeking copies the events and leaves them in the queue, in order.
        int n = SDL_PeepEvents(events, 128, SDL_PEEKEVENT, SDL_ALLEVENTS);
        std::vector<uint8_t> types;
        for (int i = 0; i < n; ++i)
            types.push_back(events[i].type);
        return types;
    }
    // The frames (1-based) in which the code was typed, over the given number of 20 ms frames.
    std::vector<int> StrokeFrames(int code, int frames)
    {
        // Each Update must deliver a keyboard event, since the newest log entry is taken as this
        // frame's state. Frame numbers count from this call and not from the start of the test.
        std::vector<int> strokes;
        for (int f = 1; f <= frames; ++f) {
            input->Update(20);
            if (log->keyboard.back().typed[code])
                strokes.push_back(f);
        }
        return strokes;
    }

    MMPointer<Kernel> kernel;
    SDLInput* input;
    InputLog* log;
    bool hadDriver = false;
    std::string savedDriver;
};

TEST_F(SDLInputTest, HeldKeyRepeatsAfter700MsThenEvery30)
{
    PushKey(SDL_KEYDOWN, SDLK_a, 'a');
    // Frame 1 is the press itself. Frame 37 comes 36 * 20 = 720 ms later, the first repeat past
    // 700 ms. Repeats can only fall on whole frames, so after frame 38 the 30 ms interval shows as
    // every second frame, 40 ms.
    std::vector<int> strokes = StrokeFrames(SDLK_a, 46);
    EXPECT_EQ(strokes, (std::vector<int>{1, 37, 38, 40, 42, 44, 46}));
    EXPECT_EQ(log->keyboard.back().down[SDLK_a], 1);
    EXPECT_EQ(log->keyboard.size(), 46u) << "one keyboard event every frame";

    PushKey(SDL_KEYUP, SDLK_a, 0);
    input->Update(20);
    EXPECT_EQ(log->keyboard.back().down[SDLK_a], 0);
    EXPECT_EQ(log->keyboard.back().typed[SDLK_a], 0);
}

TEST_F(SDLInputTest, PressAndReleaseInOneFrameGiveNothing)
{
    // Both events are handled in the same Update, so the release cancels the press before the
    // frame's state is sent.
    PushKey(SDL_KEYDOWN, SDLK_w, 'w');
    PushKey(SDL_KEYUP, SDLK_w, 0);
    input->Update(20);
    EXPECT_EQ(log->keyboard.back().down[SDLK_w], 0);
    EXPECT_EQ(log->keyboard.back().typed[SDLK_w], 0);
}

TEST_F(SDLInputTest, KeyWithoutCharacterAlsoMarksRecordZero)
{
    // A press marks two records, one by key symbol and one by character. An arrow key carries
    // character 0, so the second is record 0.
    PushKey(SDL_KEYDOWN, SDLK_LEFT, 0);
    input->Update(20);
    EXPECT_EQ(log->keyboard.back().typed[SDLK_LEFT], 1);
    EXPECT_EQ(log->keyboard.back().typed[0], 1);
}

TEST_F(SDLInputTest, ShiftedKeyDoesNotStickAfterRelease)
{
    // Down carries the character 'A', up carries no character.
    PushKey(SDL_KEYDOWN, SDLK_a, 'A');
    input->Update(20);
    EXPECT_EQ(log->keyboard.back().typed[static_cast<int>('A')], 1);
    // The release names only the key a, so the input has to know which character the press carried
    // in order to clear the record of 'A' too.
    PushKey(SDL_KEYUP, SDLK_a, 0);
    input->Update(20);
    // 60 frames are 1200 ms, well past the 700 ms delay, so a key that was still held would show
    // up as repeats.
    std::vector<int> strokes = StrokeFrames('A', 60);
    EXPECT_TRUE(strokes.empty());
    EXPECT_EQ(log->keyboard.back().down[static_cast<int>('A')], 0);
}

TEST_F(SDLInputTest, CharacterBeyondTheTableIsIgnored)
{
    // Characters of 512 and above have no record and must not be used as an index; the record of
    // the key symbol is still set and cleared as usual.
    for (uint16_t unicode : {512, 0x263A, 0xFFFF}) {
        PushKey(SDL_KEYDOWN, SDLK_a, unicode);
        input->Update(20);
        EXPECT_EQ(log->keyboard.back().typed[SDLK_a], 1) << unicode;
        PushKey(SDL_KEYUP, SDLK_a, unicode);
        input->Update(20);
        EXPECT_EQ(log->keyboard.back().down[SDLK_a], 0) << unicode;
    }
}

TEST_F(SDLInputTest, FirstMotionOnlyRecordsThePosition)
{
    // There is no earlier position to subtract, so no movement can be given and no mouse event is
    // sent.
    PushMotion(100, 100);
    input->Update(20);
    EXPECT_TRUE(log->mouse.empty());

    PushMotion(110, 110); // down by 10 pixels: dy is -10
    input->Update(20);
    ASSERT_EQ(log->mouse.size(), 1u);
    EXPECT_EQ(log->mouse[0].x, 110);
    EXPECT_EQ(log->mouse[0].y, 110);
    EXPECT_EQ(log->mouse[0].dx, 10);
    EXPECT_EQ(log->mouse[0].dy, -10);

    PushMotion(110, 95); // up: dy positive
    input->Update(20);
    EXPECT_EQ(log->mouse.back().dy, 15);

    input->Update(20);
    EXPECT_EQ(log->mouse.size(), 2u) << "no mouse event without motion or buttons";
}

TEST_F(SDLInputTest, ClickWithoutMotionGivesAMouseEvent)
{
    // Uses up the first motion, so that the events below come from the buttons alone and have dx
    // and dy of 0.
    PushMotion(50, 60);
    input->Update(20);
    PushButton(true, 1, 50, 60);
    input->Update(20);
    ASSERT_EQ(log->mouse.size(), 1u);
    EXPECT_TRUE(log->mouse[0].left);
    EXPECT_EQ(log->mouse[0].dx, 0);
    EXPECT_EQ(log->mouse[0].dy, 0);

    PushButton(true, 3, 50, 60);
    // Button 1 is left, 2 middle and 3 right; SDL 1.2 reports the wheel as buttons 4 and 5.
    PushButton(true, 4, 50, 60); // the wheel changes no button
    input->Update(20);
    EXPECT_TRUE(log->mouse.back().right);
    EXPECT_FALSE(log->mouse.back().middle);
    // Button state is kept between frames: releasing left must not disturb right, which is still
    // held.
    PushButton(false, 1, 50, 60);
    input->Update(20);
    EXPECT_FALSE(log->mouse.back().left);
    EXPECT_TRUE(log->mouse.back().right);
}

TEST_F(SDLInputTest, OtherEventsArePutBackUnlessTheLastIsAnExpose)
{
    PushOther(SDL_USEREVENT);
    PushOther(SDL_QUIT);
    PushKey(SDL_KEYDOWN, SDLK_a, 'a');
    // The key event is consumed, while the two events that are neither keyboard nor mouse go back
    // in their old order.
    input->Update(20);
    EXPECT_EQ(QueuedTypes(), (std::vector<uint8_t>{SDL_USEREVENT, SDL_QUIT}));

    SDL_Event drain;
    // Empties the queue so that the second half does not see the events put back above.
    while (SDL_PollEvent(&drain)) {
    }
    PushOther(SDL_USEREVENT);
    PushOther(SDL_QUIT);
    PushOther(SDL_VIDEOEXPOSE);
    // With an expose event last, the others are discarded together with it, except for the quit
    // request.
    input->Update(20);
    EXPECT_EQ(QueuedTypes(), (std::vector<uint8_t>{SDL_QUIT})) << "the quit request is never dropped";
}

TEST_F(SDLInputTest, RefusedKeyboardEventEndsTheUpdateWithoutMouseEvent)
{
    // Records a starting position, so that the next motion has a movement to report and would
    // normally cause a mouse event.
    PushMotion(10, 10);
    input->Update(20);
    log->refuse = EventKeyboard;
    PushMotion(20, 20);
    // The keyboard event is sent first; once it is refused, Update returns false without sending
    // the mouse event.
    EXPECT_FALSE(input->Update(20));
    EXPECT_TRUE(log->mouse.empty());
    // Now the keyboard event is accepted and the mouse event is refused, which makes Update return
    // false as well.
    log->refuse = EventMouse;
    PushMotion(30, 30);
    EXPECT_FALSE(input->Update(20));
}

TEST_F(SDLInputTest, LeftControlArrivesInTheModifiers)
{
    // Sets SDL's modifier state directly, without a key event. KMOD_LCTRL has the value 64, the
    // bit tested below.
    SDL_SetModState(KMOD_LCTRL);
    input->Update(20);
    EXPECT_EQ(log->keyboard.back().modifiers & 64u, 64u);
}

// What the application sees of each frame: the keyboard and mouse events
// that came before its update. Calls a hook on each update; the hook's
// result is the update's.
class FrameProbe : public EventCatcher {
public:
    struct Frame {
        KeyboardState keyboard;
        bool hasMouse = false;
        MouseState mouse;
    };
    FrameProbe() : EventCatcher(MMPointer<EventCatcher>()), frames(1) {}
    bool HandleEvent(Event event) override
    {
        if (event.type == EventKeyboard)
            frames.back().keyboard = event.keyboard;
        if (event.type == EventMouse) {
            frames.back().hasMouse = true;
            frames.back().mouse = event.mouse;
        }
        if (event.type != EventUpdate)
            return true;
        // The frame just seen is complete; the next one starts empty.
        const bool go = !onUpdate || onUpdate(static_cast<int>(frames.size()) - 1, frames.back());
        frames.emplace_back();
        return go;
    }
    std::vector<Frame> frames;
    std::function<bool(int, const Frame&)> onUpdate;
};

// The program's catchers in its order (input, video, application) around a
// window of this test's own; the pointer and the keyboard are real X input.
// These tests run with the display to themselves (tests/platform/CMakeLists.txt).
class SDLInputOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "these tests need an X display";
        ASSERT_TRUE(x.Connected());
        kernel = new Kernel();
        new SDLInput(kernel, false);
        new GLRender(kernel);
        app = new FrameProbe();
        kernel->AddCatcher(app, applicationMask, 500);
        title = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + " " +
                std::to_string(getpid());
    }
    void TearDown() override { SDL_Quit(); }

    // On the first update: names the window, finds it, gives it the keyboard
    // and puts the pointer inside (the first motion only records where it is).
    bool FirstFrame(int frame)
    {
        if (frame != 0)
            return true;
        SDL_WM_SetCaption(title.c_str(), nullptr);
        window = x.FindWindow(title, 5000);
        EXPECT_NE(window, 0u);
        x.Focus(window);
        x.MovePointer(window, 5, 5);
        return window != 0;
    }
    // Many pointer motions inside the window, far more than SDL queues; the
    // last one ends at lastMotionX, lastMotionY.
    void Flood()
    {
        for (int i = 0; i < floodMotions; ++i)
            x.MovePointer(window, 10 + i % 40, 10 + i % 23);
        lastMotionX = 10 + (floodMotions - 1) % 40;
        lastMotionY = 10 + (floodMotions - 1) % 23;
    }
    // The long frame: whatever was sent reaches the server before it ends.
    static void Sleep() { SDL_Delay(300); }

    static const int floodMotions = 1000;
    MMPointer<Kernel> kernel;
    FrameProbe* app = nullptr;
    testsupport::XClient x;
    std::string title;
    unsigned long window = 0;
    int lastMotionX = 0, lastMotionY = 0;
};

TEST_F(SDLInputOnX, ReleasesBehindAThousandMotionsArriveInTheNextFrame)
{
    const SDLKey a = SDLK_a;
    bool buttonSent = false;
    int floodAt = -1;
    uint32_t floodTicks = 0;
    app->onUpdate = [&](int frame, const FrameProbe::Frame& seen) {
        if (!FirstFrame(frame))
            return false;
        if (frame == 0) {
            x.Key("a", true);
        } else if (floodAt >= 0) {
            return frame < floodAt + 3 && SDL_GetTicks() - floodTicks < 10000;
        } else if (seen.keyboard.down[a] && !buttonSent) {
            // The pointer's first motion has been taken with the key.
            x.Button(1, true);
            buttonSent = true;
        } else if (seen.keyboard.down[a] && seen.hasMouse && seen.mouse.left) {
            // Both held: during one long frame the pointer floods the queue,
            // then the button and the key go up.
            Flood();
            x.Button(1, false);
            x.Key("a", false);
            Sleep();
            floodAt = frame;
            floodTicks = SDL_GetTicks();
        }
        // A safety net if the presses never arrive.
        return frame < 1000;
    };
    EXPECT_TRUE(kernel->Run());
    ASSERT_GE(floodAt, 0) << "the key and the button were never seen held";
    ASSERT_GT(app->frames.size(), static_cast<size_t>(floodAt + 1));
    const FrameProbe::Frame& next = app->frames[floodAt + 1];
    EXPECT_EQ(next.keyboard.down[a], 0) << "the key release was lost";
    ASSERT_TRUE(next.hasMouse);
    EXPECT_FALSE(next.mouse.left) << "the button release was lost";
    EXPECT_EQ(next.mouse.x, lastMotionX) << "the pointer is where the last motion left it";
    EXPECT_EQ(next.mouse.y, lastMotionY);
}

TEST_F(SDLInputOnX, CloseRequestBehindAThousandMotionsEndsTheRun)
{
    int floodAt = -1;
    uint32_t floodTicks = 0;
    bool safetyNet = false;
    app->onUpdate = [&](int frame, const FrameProbe::Frame&) {
        if (!FirstFrame(frame))
            return false;
        if (frame == 2) {
            Flood();
            EXPECT_TRUE(x.SendDelete(window));
            Sleep();
            floodAt = frame;
            floodTicks = SDL_GetTicks();
        }
        safetyNet = floodAt >= 0 && SDL_GetTicks() - floodTicks > 5000;
        return !safetyNet;
    };
    EXPECT_TRUE(kernel->Run());
    ASSERT_EQ(floodAt, 2);
    EXPECT_FALSE(safetyNet) << "the close request was lost";
    // frames holds one unfinished frame after the last update that ran.
    const int updatesAfter = static_cast<int>(app->frames.size()) - 2 - floodAt;
    EXPECT_LE(updatesAfter, 1) << "the run ends within a frame or two";
}

} // namespace
