#include "gui/Frame.h"
#include "gui/GLWindow.h"
#include "gui/GUI.h"
#include "gui/MessageBox.h"
#include "gui/Theme.h"
#include "tests/gui/ToolkitFixture.h"

#include <algorithm>
#include <vector>

namespace {

class MessageBoxTest : public GuiTest {
protected:
    void SetUp() override
    {
        // The override replaces the base version, so it has to be called here for the fixture to
        // be ready before a file is written.
        GuiTest::SetUp();
        Write("messagebox.theme", ThemeValues().FileText());
    }
    // Returns what the call wrote to stderr, which is where a refused code and a theme being read
    // show up.
    std::string Open(const std::string& text, int code)
    {
        testsupport::StderrCapture capture;
        capture.Start();
        MessageBox(text, code);
        return capture.Stop();
    }
    static std::vector<std::string> Names(const GLWidget* w)
    {
        std::vector<std::string> names;
        for (const GLWidget* c : w->children)
            names.push_back(c->name);
        return names;
    }
    static bool IsRoot(const GLWidget* w)
    {
        // Looks only at addresses and reads nothing through w, so it can be asked about a widget
        // the box has already given up.
        return std::find(guiRootWindows.begin(), guiRootWindows.end(), w) != guiRootWindows.end();
    }
    // Every name of the box's widgets holds none.
    static void ExpectNoBoxNames()
    {
        for (auto& entry : guiWidgets) {
            // "__msgbox" is 8 characters long, so this matches the window itself and every name
            // built on it. The names stay in the map; only their pointers become null.
            if (entry.first.compare(0, 8, "__msgbox") == 0) {
                EXPECT_EQ(entry.second, nullptr) << entry.first;
            }
        }
    }
};

// A button code with the names expected under the window and under the button row, in the order
// they were added.
struct CodeCase {
    int code;
    std::vector<std::string> windowChildren;
    std::vector<std::string> frameChildren; // empty: no frame
};

TEST_F(MessageBoxTest, WidgetsOfEachButtonCode)
{
    const CodeCase cases[] = {
        {MessageBoxOK, {"__msgbox_message", "__msgbox_ok"}, {}},
        {MessageBoxOKCancel, {"__msgbox_message", "__msgbox_frm"}, {"__msgbox_ok", "__msgbox_cancel"}},
        {MessageBoxYesNo, {"__msgbox_message", "__msgbox_frm"}, {"__msgbox_yes", "__msgbox_no"}},
        {MessageBoxYesNoCancel,
         {"__msgbox_message", "__msgbox_frm"},
         {"__msgbox_yes", "__msgbox_no", "__msgbox_cancel"}},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.code);
        ResetToolkit();
        Open("Hello there", c.code);
        GLWidget* window = GetWidget("__msgbox");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetTypeName(), "GLWindow");
        EXPECT_EQ(window->text, "Message box");
        EXPECT_TRUE(dynamic_cast<GLWindow*>(window)->movable);
        EXPECT_EQ(guiRootWindows.back(), window);
        EXPECT_EQ(Names(window), c.windowChildren);
        GLWidget* label = GetWidget("__msgbox_message");
        EXPECT_EQ(label->text, "Hello there");
        EXPECT_EQ(label->theme, guiThemes["messagebox"]);

        // The row is the second child: the OK button itself when it stands alone, otherwise the
        // frame around the buttons.
        GLWidget* row = window->children[1];
        if (c.frameChildren.empty()) {
            EXPECT_EQ(GetWidget("__msgbox_frm"), nullptr);
        } else {
            EXPECT_EQ(row->GetTypeName(), "Frame");
            EXPECT_EQ(Names(row), c.frameChildren);
            for (size_t i = 0; i < row->children.size(); ++i) {
                // Buttons sit 0.2 apart whatever their captions: three of them are at 0, 0.2 and
                // 0.4.
                EXPECT_NEAR(row->children[i]->position.x, 0.2f * static_cast<float>(i), 1e-6);
                EXPECT_FLOAT_EQ(row->children[i]->position.y, 0);
            }
        }
        // Centred on the screen.
        Vector4 b = window->GetBounds();
        // The screen's origin is its middle, so a centred box has edges of equal size and opposite
        // sign.
        EXPECT_NEAR(b.x, -b.z, 1e-6);
        EXPECT_NEAR(b.y, -b.w, 1e-6);
        // The label and the row each centred in the window, less 3 borders
        // a side; centring moves nothing vertically.
        float middle = (window->size.x - 0.03f) / 2;
        // Child positions count from inside the window's margin, so the middle is taken from the
        // width less 6 * 0.005 = 0.03.
        for (GLWidget* child : {label, row}) {
            Vector4 cb = child->GetBounds();
            EXPECT_NEAR((cb.x + cb.z) / 2, middle, 1e-6) << child->name;
        }
        EXPECT_FLOAT_EQ(label->position.y, 0.2f);
        EXPECT_FLOAT_EQ(row->position.y, 0);
    }
}

TEST_F(MessageBoxTest, CancelClickedGivesTwoOnce)
{
    Open("Sure?", MessageBoxYesNoCancel);
    GLWidget* window = GetWidget("__msgbox");
    Frame* frame = dynamic_cast<Frame*>(GetWidget("__msgbox_frm"));
    GLWidget* cancel = GetWidget("__msgbox_cancel");
    Vector4 origin = dynamic_cast<GLWindow*>(window)->GetClientOrigin();
    Vector4 inFrame = frame->GetClientOrigin();
    Vector4 c = cancel->GetBounds();
    // Bounds are relative to the parent's client area, so the origins of the window and the frame
    // are added to the button's middle before the sum is turned into a pixel of the 800 x 600
    // screen.
    Vector4 pixel = PixelOf(origin.x + inFrame.x + (c.x + c.z) / 2, origin.y + inFrame.y + (c.y + c.w) / 2, 800, 600);
    // The move must come first: GUIMouseButtons takes no position and acts on the widget under the
    // pointer. A press and a release make the click.
    GUIMouseMove(pixel);
    GUIMouseButtons(true, false, false);
    GUIMouseButtons(false, false, false);
    GUIUpdate(10);
    EXPECT_EQ(GetWidget("__msgbox"), nullptr);
    EXPECT_FALSE(IsRoot(window));
    EXPECT_EQ(TakeMessageBoxResult(), AnswerCancel);
    // Taking the answer clears it, so a program that asks every frame reacts once.
    EXPECT_EQ(TakeMessageBoxResult(), AnswerNone);
}

TEST_F(MessageBoxTest, TeardownLeavesNoNamesAndAllowsANewBox)
{
    for (int code : {MessageBoxOK, MessageBoxOKCancel, MessageBoxYesNo, MessageBoxYesNoCancel}) {
        SCOPED_TRACE(code);
        Open("first", code);
        bool yesNo = code == MessageBoxYesNo || code == MessageBoxYesNoCancel;
        GetWidget(yesNo ? "__msgbox_no" : "__msgbox_ok")->clicked = true;
        size_t roots = guiRootWindows.size();
        GUIUpdate(0);
        EXPECT_EQ(guiRootWindows.size(), roots - 1);
        ExpectNoBoxNames();
        // Deleted, the frame too: nothing of the box is left.
        EXPECT_TRUE(guiKeptWidgets.empty());
        EXPECT_EQ(TakeMessageBoxResult(), yesNo ? AnswerNo : AnswerOK);
        Open("next", MessageBoxOK);
        ASSERT_NE(GetWidget("__msgbox"), nullptr);
        EXPECT_EQ(GetWidget("__msgbox_message")->text, "next");
        GetWidget("__msgbox_ok")->clicked = true;
        GUIUpdate(0);
        ExpectNoBoxNames();
    }
    EXPECT_TRUE(guiRootWindows.empty());
}

TEST_F(MessageBoxTest, NothingClickedKeepsTheBox)
{
    Open("stay", MessageBoxOKCancel);
    GUIUpdate(10);
    EXPECT_NE(GetWidget("__msgbox"), nullptr);
    EXPECT_EQ(TakeMessageBoxResult(), AnswerNone);
}

TEST_F(MessageBoxTest, TwoClicksInOneFrameTheLaterWins)
{
    Open("Which?", MessageBoxYesNoCancel);
    GetWidget("__msgbox_no")->clicked = true;
    GetWidget("__msgbox_cancel")->clicked = true;
    // All three flags are set, yes last. The answer is No, so neither the order of the clicks nor
    // the order in the row, where cancel is last, decides it.
    GetWidget("__msgbox_yes")->clicked = true;
    GUIUpdate(0);
    EXPECT_EQ(TakeMessageBoxResult(), AnswerNo);
}

TEST_F(MessageBoxTest, ABoxWhileOneIsOpenIsIgnored)
{
    Open("first", MessageBoxOK);
    // Kept now, because the next call replaces the entry in guiThemes.
    Theme* built = GetWidget("__msgbox")->theme;
    std::string err = Open("second", MessageBoxOKCancel);
    EXPECT_EQ(GetWidget("__msgbox_message")->text, "first");
    // An OK and Cancel box would have added this frame, so its absence shows nothing was merged
    // into the open box.
    EXPECT_EQ(GetWidget("__msgbox_frm"), nullptr);
    EXPECT_EQ(guiRootWindows.size(), 1u);
    // The theme is read again all the same; the open box keeps its own.
    EXPECT_NE(err.find("reading theme messagebox.theme"), std::string::npos);
    // A new object each time the theme is read, so the earlier one must live on while the open box
    // points to it.
    EXPECT_NE(guiThemes["messagebox"], built);
    EXPECT_EQ(GetWidget("__msgbox")->theme, built);
}

TEST_F(MessageBoxTest, UnknownCodesOpenNothing)
{
    // Codes are matched as whole values. -1 has every bit set and 15 the lowest four, so treating
    // the code as a set of flags could find buttons in them.
    for (int code : {0, 2, 4, 8, 7, 15, -1}) {
        SCOPED_TRACE(code);
        std::string err = Open("never", code);
        EXPECT_EQ(GetWidget("__msgbox"), nullptr);
        EXPECT_TRUE(guiRootWindows.empty());
        EXPECT_NE(err.find("MessageBox: unknown button code " + std::to_string(code) + ", no box opened\n"),
                  std::string::npos)
            << err;
    }
    // A refused code must not leave the toolkit believing that a box is open.
    Open("works", MessageBoxOK);
    EXPECT_NE(GetWidget("__msgbox"), nullptr);
}

TEST_F(MessageBoxTest, NewBoxClearsAnAnswerNotTaken)
{
    Open("one", MessageBoxOK);
    GetWidget("__msgbox_ok")->clicked = true;
    GUIUpdate(0);
    Open("two", MessageBoxOK);
    // The OK given to the first box was still waiting; opening the second discards it, so an old
    // answer is not taken for the new question.
    EXPECT_EQ(TakeMessageBoxResult(), AnswerNone);
}

} // namespace
