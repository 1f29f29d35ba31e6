// The demonstration used as a user would: launched from data/, driven with
// real X pointer and key events, checked on the screen, on its standard
// error stream and by its exit status.
#include "tests/e2e/DemoProcess.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace {

// Where my.gui puts things, in window pixels (800 by 600, y down). GUI
// units map to pixels as px = (x + 4/3) * 300, py = (1 - y) * 300.
struct Point {
    int x, y;
};
// For the red knob, x is 98 / 300 - 4/3, about -1.007, and y is 1 - 100 / 300, about 0.667 in GUI
// units.
const Point redKnob{98, 100};     // "red" slider knob at 0.5
const Point background{790, 300}; // no widget or message box covers it
const Point redButton{410, 146};
const Point greenButton{469, 146};
const Point blueButton{527, 146};
const Point broadcastButton{606, 146};
const Point exitButton{35, 374};
const Point comboPanel{130, 370};
const Point comboQuitRow{130, 490}; // row 3 of the open list
struct Area {
    int x0, y0, x1, y1;
};
// The two label areas do not overlap, so a change in one is never counted for the other. This one
// holds 310 by 30, or 9300 pixels, as Changed leaves out the x1 column and the y1 row.
const Area statusLabel{390, 168, 700, 198};
const Area fpsLabel{390, 202, 700, 231};

// In milliseconds.
const int exitTimeout = 15000;

// GoogleTest makes a new fixture for each test, so every TEST_F drives a process of its own and no
// slider position or open box carries over to the next.
class Demo : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body but still call TearDown, which
    // therefore asks whether the program runs before it sends anything.
    void SetUp() override
    {
        ASSERT_TRUE(demo.X().Connected()) << "no X display";
        ASSERT_TRUE(demo.Start());
        ASSERT_TRUE(demo.WaitForWindow()) << demo.Errors();
    }
    // Ends the program with Escape unless the test already ended it.
    void TearDown() override
    {
        if (demo.Running()) {
            demo.Move(background.x, background.y);
            demo.Key("Escape", 300);
            int status = -1;
            // The result is not checked: the test has had its verdict, and a program that outlasts
            // the timeout is killed by the wait.
            demo.WaitForExit(exitTimeout, status);
        }
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the tests call it
    // as their last step.
    void ExpectExit(int expected)
    {
        // Starts at a value that no test expects, so a status left unset cannot pass for success.
        int status = -1;
        ASSERT_TRUE(demo.WaitForExit(exitTimeout, status)) << "the program did not end\n" << demo.Errors();
        EXPECT_EQ(status, expected) << demo.Errors();
    }
    DemoProcess demo;
};

struct Colour {
    int r, g, b;
};

Colour PixelAt(const testsupport::Screenshot& shot, Point p)
{
    // The three bytes are red, green and blue; the point must lie inside the screenshot.
    const uint8_t* c = shot.At(p.x, p.y);
    return Colour{c[0], c[1], c[2]};
}

// How many pixels of an area differ between two screenshots.
int Changed(const testsupport::Screenshot& a, const testsupport::Screenshot& b, Area area)
{
    // A pixel counts once, whether one of its channels differs or all three. Both screenshots must
    // cover the area.
    int changed = 0;
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x)
            changed += std::memcmp(a.At(x, y), b.At(x, y), 3) != 0;
    return changed;
}

// The message box's panel: the pixels of its theme's dark red fill.
struct Box {
    // The bounds start inside out, so the first matching pixel sets all four. With no match the
    // centre would come out as (10000 - 1) / 2 = 4999, so count has to be checked before the
    // bounds are used.
    int count = 0, x0 = 10000, y0 = 10000, x1 = -1, y1 = -1;
    int CentreX() const { return (x0 + x1) / 2; }
    int CentreY() const { return (y0 + y1) / 2; }
};

// Takes the bounds of all matching pixels without asking whether they touch, so one stray dark red
// pixel would stretch the box. The message box test first makes sure that the window has none.
Box FindMessageBox(const testsupport::Screenshot& shot)
{
    Box box;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const uint8_t* c = shot.At(x, y);
            // The last condition asks for a clear lead of red over green: (120, 30, 30) passes,
            // while (100, 55, 30) fails because 100 is not above 110.
            if (c[0] > 90 && c[0] < 150 && c[1] < 60 && c[2] < 60 && c[0] > 2 * c[1]) {
                ++box.count;
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x);
                box.y1 = std::max(box.y1, y);
            }
        }
    return box;
}

TEST_F(Demo, EscapeEndsTheProgram)
{
    demo.Move(background.x, background.y);
    // One pixel further, so that the position changes even if the pointer already was at the
    // background point.
    demo.Move(background.x - 1, background.y);
    demo.Save("running");
    demo.Key("Escape", 300);
    ExpectExit(0);
}

TEST_F(Demo, ExitButtonEndsTheProgram)
{
    demo.Click(exitButton.x, exitButton.y);
    ExpectExit(0);
}

TEST_F(Demo, FourthComboEntryEndsTheProgram)
{
    demo.Click(comboPanel.x, comboPanel.y);
    // Rows count from 0, so row 3 is the fourth entry. The pointer arrives in two steps, at y 485
    // and then 490, with the list already open.
    demo.Move(comboQuitRow.x, comboQuitRow.y - 5);
    demo.Move(comboQuitRow.x, comboQuitRow.y);
    demo.Save("combo-open");
    // Pressed where the moves left the pointer; the pause keeps the button down for 150 ms so that
    // a frame can see it.
    demo.X().Button(1, true);
    DemoProcess::Pause(150);
    demo.X().Button(1, false);
    ExpectExit(0);
}

TEST_F(Demo, CloseBoxEndsTheProgram)
{
    EXPECT_TRUE(demo.X().SendDelete(demo.Window()));
    ExpectExit(0);
}

TEST_F(Demo, BackgroundFollowsTheColourSliders)
{
    Colour before = PixelAt(demo.Grab(), background);
    for (int channel : {before.r, before.g, before.b})
        EXPECT_NEAR(channel, 127, 1) << "the sliders start at 0.5";
    // The step of 0.2 is worth 0.2 * 255 = 51 levels, which clears the 40 awaited below.
    demo.Drag(redKnob.x, redKnob.y, redKnob.x + 30, redKnob.y); // 30 of the track's 150 pixels: +0.2
    Colour after = PixelAt(demo.GrabUntil([&](const testsupport::Screenshot& shot) {
        return PixelAt(shot, background).r > before.r + 40;
    }),
                           background);
    demo.Save("red-dragged");
    // Asked again because GrabUntil returns its last screenshot on a timeout too.
    EXPECT_GT(after.r, before.r + 40) << "red follows its slider";
    // 0.7 * 255 is 178.5; the tolerance of 12 levels allows for about 7 pixels of knob travel.
    EXPECT_NEAR(after.r, 178, 12);
    EXPECT_NEAR(after.g, before.g, 1);
    EXPECT_NEAR(after.b, before.b, 1);
}

// The answer buttons of each box, measured from the box's centre; their
// row lies 16 pixels above the box's bottom edge.
struct Answer {
    Point opener;
    int buttonOffset; // of the button clicked
    const char* what;
};

TEST_F(Demo, MessageBoxesOpenCentredAndTheirAnswersShow)
{
    // Each answer is compared with the label left by the one before, so neighbouring cases must
    // lead to different label texts.
    const Answer answers[] = {
        {redButton, 25, "OK/Cancel box: Cancel"},
        {greenButton, -32, "Yes/No box: Yes"},
        {blueButton, -21, "Yes/No/Cancel box: No"},
        {broadcastButton, 0, "OK box: OK"},
    };
    testsupport::Screenshot previous = demo.Grab();
    ASSERT_EQ(FindMessageBox(previous).count, 0);
    for (const Answer& answer : answers) {
        demo.Click(answer.opener.x, answer.opener.y);
        Box box = FindMessageBox(
            demo.GrabUntil([](const testsupport::Screenshot& shot) { return FindMessageBox(shot).count > 1000; }));
        // Stops the whole test, since without a box the clicks below would have no bounds to aim
        // from.
        ASSERT_GT(box.count, 1000) << answer.what << ": no box opened";
        EXPECT_NEAR(box.CentreX(), 400, 3) << answer.what;
        EXPECT_NEAR(box.CentreY(), 300, 3) << answer.what;

        // Another opener while the box is open opens nothing new.
        const Point& other = answer.opener.x == redButton.x ? greenButton : redButton;
        demo.Click(other.x, other.y);
        // A fixed wait, as the expected outcome is that nothing changes and there is no condition
        // to poll for.
        DemoProcess::Pause(500);
        Box same = FindMessageBox(demo.Grab());
        EXPECT_EQ(same.x0, box.x0) << answer.what << ": a second box replaced the first";
        EXPECT_EQ(same.x1, box.x1) << answer.what;

        demo.Click(box.CentreX() + answer.buttonOffset, box.y1 - 16);
        // One screenshot must show both the box gone and the new label, because it also becomes
        // the baseline for the next case.
        testsupport::Screenshot after = demo.GrabUntil([&](const testsupport::Screenshot& shot) {
            return FindMessageBox(shot).count == 0 && Changed(previous, shot, statusLabel) > 50;
        });
        EXPECT_EQ(FindMessageBox(after).count, 0) << answer.what << ": the box did not close";
        EXPECT_GT(Changed(previous, after, statusLabel), 50) << answer.what << ": the status label did not change";
        previous = after;
    }
    demo.Save("answered");
}

TEST_F(Demo, FrameRateIsReportedEveryFiveSeconds)
{
    testsupport::Screenshot before = demo.Grab();
    ASSERT_TRUE(demo.WaitForError(" FPS\n", 20000)) << demo.Errors();
    DemoProcess::Pause(300);
    std::smatch m;
    // Kept in a variable because the match holds iterators into this string and is read until m[0]
    // below.
    std::string errors = demo.Errors();
    // The leading line break makes the report start a line of its own.
    ASSERT_TRUE(std::regex_search(errors, m, std::regex("\n([0-9]+) frames in ([0-9.]+) seconds = ([0-9.e+]+) FPS\n")))
        << errors;
    double frames = std::stod(m[1]), seconds = std::stod(m[2]), fps = std::stod(m[3]);
    EXPECT_GT(seconds, 5.0);
    EXPECT_LT(seconds, 6.0);
    // The tolerance covers the rounding of the printed figures: at 60 FPS it is 0.007.
    EXPECT_NEAR(frames / seconds, fps, fps * 1e-4 + 1e-3) << m[0];
    testsupport::Screenshot after =
        demo.GrabUntil([&](const testsupport::Screenshot& shot) { return Changed(before, shot, fpsLabel) > 50; });
    EXPECT_GT(Changed(before, after, fpsLabel), 50) << "the fps label did not change";
}

// Every case needs a fresh process, so this does without the fixture and its single program.
TEST(DemoSignals, FatalSignalsAreNamedAndEndWithOne)
{
    struct Case {
        int signo;
        const char* line;
    } cases[] = {
        {SIGINT, "Caught signal SIGINT - Terminal interrupt (ANSI)\nStack Trace:\n"},
        {SIGSEGV, "Caught signal SIGSEGV - Invalid memory segment access (ANSI)\nStack Trace:\n"},
        {SIGABRT, "Caught signal SIGIOT - IOT Trap (4.2 BSD)\nStack Trace:\n"},
    };
    for (const Case& c : cases) {
        DemoProcess demo;
        ASSERT_TRUE(demo.Start());
        ASSERT_TRUE(demo.WaitForWindow()) << demo.Errors();
        demo.Signal(c.signo);
        int status = -1;
        ASSERT_TRUE(demo.WaitForExit(exitTimeout, status));
        EXPECT_EQ(status, 1) << c.line;
        std::string errors = demo.Errors();
        EXPECT_NE(errors.find(c.line), std::string::npos) << errors;
        // Compares the tail, so any text after the "Stack Trace:" heading fails.
        EXPECT_EQ(errors.substr(errors.size() - std::string(c.line).size()), c.line) << "the report is last";
    }
}

// Without a display no window can appear, so the fixture, whose SetUp waits for one, cannot be
// used.
TEST(DemoNoDisplay, StartupErrorLinesAndExitStatusOne)
{
    DemoProcess demo;
    ASSERT_TRUE(demo.Start(false));
    int status = -1;
    ASSERT_TRUE(demo.WaitForExit(exitTimeout, status));
    EXPECT_EQ(status, 1);
    std::string errors = demo.Errors();
    EXPECT_NE(errors.find("Error sending openwindow event\n"), std::string::npos) << errors;
    // Accepts a failure of either SDL call, with either spelling.
    EXPECT_TRUE(std::regex_search(errors, std::regex("SDL_(Init|SetVideoMode)\\(\\) [Ff]ailed"))) << errors;
}

} // namespace
