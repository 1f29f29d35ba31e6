// The kernel (Kernel.cpp): the catchers' category masks (Event.h),
// delivery and the main loop, and the loop's clock (Timer.cpp).
#include "core/Kernel.h"
#include "platform/SDLTicks.h"
#include "tests/support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records every event it receives as "<name>:<type>" and refuses the types
// (or the n-th event of a type) it is told to.
class Recorder : public EventCatcher {
public:
    // Passes a null pointer to the base class. The log is borrowed: the three recorders of a
    // fixture append to one vector, so its order is the order of delivery across all of them.
    Recorder(std::string initialName, std::vector<std::string>* initialLog)
        : EventCatcher(MMPointer<EventCatcher>()), name(std::move(initialName)), log(initialLog)
    {
    }
    // Logs and counts the event before the refusal is decided, so a refused event still appears in
    // the log and still reaches onEvent.
    bool HandleEvent(Event event) override
    {
        log->push_back(name + ":" + std::to_string(event.type));
        // The remainder keeps the index inside the array; the ids used here, 0 to 27, each get a
        // slot of their own.
        int seen = ++counts[event.type % 64];
        if (onEvent)
            onEvent(event, seen);
        if (refuseType == event.type && (refuseAt == 0 || refuseAt == seen))
            return false;
        return true;
    }
    std::string name;
    std::vector<std::string>* log;
    uint32_t refuseType = 0;
    int refuseAt = 0; // 0: every time
    // Not cleared with the log: the counts run on over several broadcasts or runs within one test,
    // and refuseAt is compared with these running totals.
    int counts[64] = {};
    std::function<void(Event&, int)> onEvent;
};

TEST(CategoryMasks, EqualTheNumbersTheCatchersRegisterWith)
{
    // One bit per category: 147 is 128+16+2+1, so categories 0, 1, 4 and 7; 50 is 32+16+2, so 1, 4
    // and 5; 382 is every category from 1 to 8 except 7.
    EXPECT_EQ(inputCatcherMask, 147u);
    EXPECT_EQ(videoCatcherMask, 50u);
    EXPECT_EQ(applicationMask, 382u);
}

class KernelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kernel = new Kernel();
        input = new Recorder("in", &log);
        video = new Recorder("video", &log);
        app = new Recorder("app", &log);
        // The priorities 500, 700, 500 are chosen so that sorting by them, upwards or downwards,
        // would give an order other than in, video, app. The expected logs therefore hold only if
        // registration order decides.
        kernel->AddCatcher(input, inputCatcherMask, 500);
        kernel->AddCatcher(video, videoCatcherMask, 700);
        kernel->AddCatcher(app, applicationMask, 500);
    }
    // Returns the log of this one broadcast and drops its result. The default null sender means
    // that nobody is skipped.
    std::vector<std::string> Deliveries(uint32_t type, MMPointer<EventCatcher> sender = MMPointer<EventCatcher>())
    {
        log.clear();
        Event e;
        e.type = type;
        kernel->Broadcast(sender, e);
        return log;
    }
    std::vector<std::string> log;
    MMPointer<Kernel> kernel;
    Recorder* input;
    Recorder* video;
    Recorder* app;
};

using Log = std::vector<std::string>;

// 15 and 27 lie just outside the known ids. Event 26 goes to two categories one after the other,
// which is why app comes before in although it registered later.
TEST_F(KernelTest, CategoriesDeliverInRegistrationOrder)
{
    struct Case {
        uint32_t type;
        Log expected;
    } cases[] = {
        {15, {}},
        {16, {"in:16"}},
        {17, {"in:17", "video:17", "app:17"}},
        {18, {"app:18"}},
        {19, {"app:19"}},
        {20, {"in:20", "video:20", "app:20"}},
        {21, {"video:21", "app:21"}},
        {22, {"in:22"}},
        {23, {"app:23"}},
        {24, {"app:24"}},
        {25, {"in:25", "video:25", "app:25"}},
        {26, {"app:26", "in:26"}}, // category 2 before category 0
        {27, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Deliveries(c.type), c.expected) << "event " << c.type;
}

TEST_F(KernelTest, UnknownIdIsWrittenAndDeliveredToNobody)
{
    for (uint32_t type : {15u, 27u, 0u}) {
        testsupport::StderrCapture capture;
        capture.Start();
        log.clear();
        Event e;
        e.type = type;
        // Reaching nobody counts as success: only a catcher's refusal makes a broadcast return
        // false.
        EXPECT_TRUE(kernel->Broadcast(MMPointer<EventCatcher>(), e));
        EXPECT_EQ(capture.Stop(), std::to_string(type) + "\n");
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(KernelTest, FirstRefusalStopsTheDelivery)
{
    // The recorder in the middle refuses: input has already seen the event, and app, registered
    // later, must not.
    video->refuseType = EventUpdate;
    Event e;
    e.type = EventUpdate;
    log.clear();
    EXPECT_FALSE(kernel->Broadcast(MMPointer<EventCatcher>(), e));
    EXPECT_EQ(log, (Log{"in:20", "video:20"}));

    // A refusal in the first category also keeps the second one from seeing it.
    app->refuseType = EventReleaseResources;
    e.type = EventReleaseResources;
    log.clear();
    EXPECT_FALSE(kernel->Broadcast(MMPointer<EventCatcher>(), e));
    EXPECT_EQ(log, (Log{"app:26"}));
}

TEST_F(KernelTest, BroadcastSkipsItsSenderAndSendToReachesOnlyTheTarget)
{
    EXPECT_EQ(Deliveries(EventUpdate, video), (Log{"in:20", "app:20"}));

    log.clear();
    Event e;
    e.type = EventUpdate;
    EXPECT_TRUE(kernel->SendTo(video, e));
    EXPECT_EQ(log, (Log{"video:20"}));
    log.clear();
    e.type = EventKeyboard; // video is not subscribed to category 8
    // SendTo still respects the target's mask, and an event withheld for that reason is reported
    // as true, not as a refusal.
    EXPECT_TRUE(kernel->SendTo(video, e));
    EXPECT_TRUE(log.empty());
}

TEST_F(KernelTest, EachReceiverGetsItsOwnCopy)
{
    std::vector<int> seen;
    // Input comes before video in the delivery, so its changes would show up in video's event, or
    // in the caller's, if they shared one. The caption covers the string member as well as the
    // plain number.
    input->onEvent = [&](Event& e, int) {
        seen.push_back(e.mouse.x);
        e.mouse.x = 99;
        e.window.caption = "changed";
    };
    video->onEvent = [&](Event& e, int) {
        seen.push_back(e.mouse.x);
        EXPECT_EQ(e.window.caption, "original");
    };
    Event e;
    e.type = EventOpenWindow;
    e.mouse.x = 7;
    e.window.caption = "original";
    kernel->Broadcast(MMPointer<EventCatcher>(), e);
    EXPECT_EQ(seen, (std::vector<int>{7, 7}));
    EXPECT_EQ(e.mouse.x, 7);
    EXPECT_EQ(e.window.caption, "original");
}

TEST_F(KernelTest, RegisteredTwiceReceivesTwiceAndRemoveTakesEveryEntry)
{
    // The entries are now in, video, app, video, video. Neighbouring duplicates and a match in
    // last place are where a removal that erases while it walks the list could miss one.
    kernel->AddCatcher(video, videoCatcherMask, 1); // adjacent to nothing: after app
    kernel->AddCatcher(video, videoCatcherMask, 2); // adjacent duplicate, and the last entry
    EXPECT_EQ(Deliveries(EventRender), (Log{"video:21", "app:21", "video:21", "video:21"}));
    kernel->RemoveCatcher(video);
    EXPECT_EQ(kernel->GetEntries().size(), 2u);
    EXPECT_EQ(Deliveries(EventRender), (Log{"app:21"}));
    // Tables hold indexes into the entries, so a removal has to renumber them: app moves from
    // index 2 to 1 once the video entry before it is gone.
    EXPECT_EQ(kernel->GetTable(CategoryRender), (std::vector<int32_t>{1}));
    EXPECT_TRUE(kernel->RemoveCatcher(video)) << "nothing left to remove is still a success";
}

TEST_F(KernelTest, SetCatcherMaskChangesTheSubscriptions)
{
    // The new mask replaces the old one instead of adding to it: input gains render events and
    // loses the load event of category 0. Its place in the order stays the same.
    kernel->SetCatcherMask(input, CategoryBit(CategoryRender), 1);
    EXPECT_EQ(Deliveries(EventRender), (Log{"in:21", "video:21", "app:21"}));
    EXPECT_EQ(Deliveries(EventLoadResources), Log{});
}

class KernelRun : public KernelTest {
protected:
    // The program's clock, as the input catcher sets it.
    void SetUp() override
    {
        KernelTest::SetUp();
        UseSDLTicks();
    }
    // Runs the loop, ending it at the given update unless something else does.
    bool RunUntilUpdate(int frames)
    {
        if (app->refuseType == 0) {
            app->refuseType = EventUpdate;
            app->refuseAt = frames;
        }
        log.clear();
        capture.Start();
        bool result = kernel->Run();
        errors = capture.Stop();
        return result;
    }
    testsupport::StderrCapture capture;
    std::string errors;
};

TEST_F(KernelRun, StartupLoopAndRelease)
{
    // Ending the loop through a refused update is a normal end: the release event still goes out
    // and Run returns true.
    EXPECT_TRUE(RunUntilUpdate(2));
    EXPECT_EQ(log, (Log{"in:16", "in:17", "video:17", "app:17", "app:18", "app:19", "in:20", "video:20", "app:20",
                        "video:21", "app:21", "in:20", "video:20", "app:20", "app:26", "in:26"}));
    EXPECT_EQ(errors, "");
}

TEST_F(KernelRun, OpenWindowCarriesTheWindowSettings)
{
    Event got;
    video->onEvent = [&](Event& e, int) {
        // The graphics event is accepted too, so that it would overwrite the result if it ever
        // reached video; the type check below then fails.
        if (e.type == EventOpenWindow || e.type == EventLoadGraphicsResources)
            got = e;
    };
    RunUntilUpdate(1);
    EXPECT_EQ(got.type, static_cast<uint32_t>(EventOpenWindow));
    EXPECT_EQ(got.window.caption, "Quellix Application");
    EXPECT_EQ(got.window.width, 800);
    EXPECT_EQ(got.window.height, 600);
    EXPECT_EQ(got.window.bpp, 24);
    EXPECT_FALSE(got.window.fullscreen);
}

TEST_F(KernelRun, RefusedStartupEventEndsTheRunWithItsMessage)
{
    struct Case {
        uint32_t type;
        int refuser; // 0 input, 1 video, 2 app
        const char* message;
    } cases[] = {
        {EventLoadResources, 0, "Error sending load resources event\n"},
        {EventOpenWindow, 1, "Error sending openwindow event\n"},
        {EventLoadGraphicsResources, 2, "Error sending load graphics resources event\n"},
        {EventInitialSetup, 2, "Error sending initial setup event\n"},
    };
    for (const Case& c : cases) {
        // Only refuseType is reset. App keeps the refuseAt of 1 that the first case's run gave it,
        // and its counts run on, so its refusals in the last two cases work because each is the
        // first event of that type it sees. Keep this in mind when adding or reordering cases.
        for (Recorder* r : {input, video, app})
            r->refuseType = 0;
        Recorder* refusers[] = {input, video, app};
        refusers[c.refuser]->refuseType = c.type;
        EXPECT_FALSE(RunUntilUpdate(1)) << c.message;
        EXPECT_TRUE(kernel->StartupRefused());
        EXPECT_EQ(errors, c.message);
        for (const std::string& entry : log) {
            EXPECT_EQ(entry.find(":20"), std::string::npos) << "no loop after " << c.message;
            EXPECT_EQ(entry.find(":26"), std::string::npos) << "no release after " << c.message;
        }
    }
}

TEST_F(KernelRun, RefusedRenderEndsTheLoopSilently)
{
    video->refuseType = EventRender;
    video->refuseAt = 3;
    // A backstop: if the refused render did not end the loop, app would end it at update 100 and
    // the counts below would fail.
    app->refuseType = EventUpdate;
    app->refuseAt = 100;
    EXPECT_TRUE(RunUntilUpdate(100));
    EXPECT_EQ(video->counts[EventUpdate], 3);
    EXPECT_EQ(video->counts[EventRender], 3);
    EXPECT_EQ(app->counts[EventRender], 2) << "the refusal stops that render's delivery";
    EXPECT_EQ(log.back(), "in:26");
    EXPECT_EQ(errors, "");
}

TEST_F(KernelRun, RefusedReleaseIsReported)
{
    input->refuseType = EventReleaseResources;
    EXPECT_FALSE(RunUntilUpdate(1));
    // Run returns false here as well, so StartupRefused is what tells a failed start from a failed
    // release.
    EXPECT_FALSE(kernel->StartupRefused());
    EXPECT_EQ(errors, "Error sending release resources event\n");
}

TEST_F(KernelRun, QuitFollowedByTrueDoesNotEndTheLoop)
{
    // Sends the quit event from inside the delivery of the second update, then lets that update
    // return true. The loop goes by the answer to the update, so it runs on to the fifth.
    app->onEvent = [&](Event& e, int seen) {
        if (e.type == EventUpdate && seen == 2) {
            Event quit;
            quit.type = EventQuit;
            kernel->Broadcast(MMPointer<EventCatcher>(app), quit);
        }
    };
    EXPECT_TRUE(RunUntilUpdate(5));
    EXPECT_EQ(app->counts[EventUpdate], 5);
    EXPECT_EQ(video->counts[EventQuit], 1);
    EXPECT_EQ(app->counts[EventQuit], 0) << "the sender is skipped";
}

uint32_t fakeTicks = 0;
uint32_t FakeTicks()
{
    return fakeTicks;
}

// The clock moves only inside app's update callback, after that frame's time was taken. The first
// frame therefore carries 0; then 0xFFFFFFF0 + 16 wraps to 0, and the unsigned difference is still
// 16. A render carries the same value as the update before it.
TEST_F(KernelRun, UpdateCarriesTheMillisecondsSinceThePreviousFrame)
{
    // The tick source is static and outlives the test, so it is put back for the tests that
    // follow.
    auto saved = Timer::tickSource;
    Timer::tickSource = FakeTicks;
    fakeTicks = 0xFFFFFFF0u; // wraps during the run
    std::vector<uint32_t> elapsed;
    std::vector<uint32_t> renderElapsed;
    app->onEvent = [&](Event& e, int) {
        if (e.type == EventUpdate) {
            elapsed.push_back(e.time.elapsed);
            fakeTicks += 16;
        }
        if (e.type == EventRender)
            renderElapsed.push_back(e.time.elapsed);
    };
    RunUntilUpdate(4);
    Timer::tickSource = saved;
    EXPECT_EQ(elapsed, (std::vector<uint32_t>{0, 16, 16, 16}));
    EXPECT_EQ(renderElapsed, (std::vector<uint32_t>{0, 16, 16}));
}

TEST(Timer, CountsAcrossTheWrapOfTheTickCounter)
{
    // Static, so that the lambda can read it without a capture.
    static uint32_t ticks;
    auto saved = Timer::tickSource;
    Timer::tickSource = [] { return ticks; };
    ticks = 0xFFFFFF00u;
    // Created after the ticks are set, because it counts from its creation: 0xFFFFFF00 + 0x200
    // wraps to 0x100, and 0x100 - 0xFFFFFF00 is 0x200 in 32 bits.
    MMPointer<Timer> timer(new Timer());
    ticks += 0x200;
    EXPECT_EQ(timer->GetTicks(), 0x200u);
    Timer::tickSource = saved;
}

} // namespace
