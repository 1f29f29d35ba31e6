/*
 * Tests a text box's editing keys, wrapping, focus and size limits. The content is held as text
 * and as beforeCaret and afterCaret, the halves around the caret; a key call edits the halves and
 * joins them into text, so EditingKeys sets all three by hand. One KeyInput call takes a table of
 * key flags and handles everything flagged in it. The hover field is the focus: key tests set it
 * directly, focus tests win it by a press.
 */
#include "gui/Frame.h"
#include "gui/GUI.h"
#include "gui/Optionbox.h"
#include "gui/Textbox.h"
#include "gui/Theme.h"
#include "tests/gui/ToolkitFixture.h"

#include <SDL/SDL_keysym.h>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

class TextboxTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A glyph is then exactly 1/32 wide, so that widths add up exactly.
        theme = MakeTheme();
        theme->fontScale = Vector4(0.0625f, 0.05f, 0, 1);
    }
    Textbox* MakeBox(int columns, int rows, Vector4 position = Vector4(0, 0, 0, 1))
    {
        // The constructor prints to stderr; capturing keeps that out of the test output.
        testsupport::StderrCapture quiet;
        quiet.Start();
        Textbox* t = Make<Textbox>("t" + std::to_string(count++), nullptr, position, theme, columns, rows);
        quiet.Stop();
        return t;
    }
    // All codes go down in one call, so their order in the list is lost. Each must lie in 0 to 511
    // to fit the table.
    static void Keys(Textbox* t, std::initializer_list<int> codes)
    {
        unsigned char flags[512];
        std::memset(flags, 0, sizeof flags);
        for (int c : codes)
            flags[c] = 1;
        t->KeyInput(flags);
    }
    // One call per character, since a full line is wrapped only by the call after the one that
    // filled it.
    static void Type(Textbox* t, const std::string& chars)
    {
        for (char c : chars)
            Keys(t, {static_cast<int>(c)});
    }
    Theme* theme = nullptr;
    int count = 0;
};

struct KeyCase {
    std::string before, after;
    std::vector<int> keys;
    std::string expectBefore, expectAfter;
};

// Keys in one call act in a fixed order: Home with Delete on "ab|cd" first drops c and then moves,
// giving "|abd". Up and Down compare widths, not letter counts: from behind "i", one glyph wide,
// the line "m" offers 0 or 2, and the tie goes to 0.
TEST_F(TextboxTest, EditingKeys)
{
    // "m" is twice as wide as every other glyph.
    guiFont.SetAdvance('m', 1.0f);
    const KeyCase cases[] = {
        {"ab", "cd", {SDLK_BACKSPACE}, "a", "cd"},
        {"", "cd", {SDLK_BACKSPACE}, "", "cd"},
        {"a\n", "b", {SDLK_BACKSPACE}, "a", "b"},
        {"ab", "cd", {SDLK_DELETE}, "ab", "d"},
        {"ab", "", {SDLK_DELETE}, "ab", ""},
        {"ab", "cd", {SDLK_LEFT}, "a", "bcd"},
        {"", "x", {SDLK_LEFT}, "", "x"},
        {"ab", "cd", {SDLK_RIGHT}, "abc", "d"},
        {"ab", "", {SDLK_RIGHT}, "ab", ""},
        {"a\nb", "c", {SDLK_HOME}, "", "a\nbc"},
        {"a", "b\nc", {SDLK_END}, "ab\nc", ""},
        {"ab", "", {SDLK_RETURN}, "ab\n", ""},
        {"a\nb\n", "", {SDLK_RETURN}, "a\nb\n", ""}, // three lines already
        {"ab", "", {'x'}, "abx", ""},
        {"ab", "", {'}'}, "ab}", ""},
        {"ab", "", {'~'}, "ab", ""},
        {"ab", "", {31}, "ab", ""},
        {"ab", "", {'A', 'a'}, "abAa", ""}, // a shifted key flags both codes
        {"ab", "", {SDLK_BACKSPACE, 'x'}, "ax", ""},
        {"ab", "cd", {SDLK_LEFT, SDLK_RIGHT}, "ab", "cd"},
        {"ab", "cd", {SDLK_HOME, SDLK_END}, "abcd", ""},
        {"ab", "cd", {SDLK_HOME, SDLK_DELETE}, "", "abd"}, // Delete comes first
        {"ab", "", {SDLK_RETURN, 'x'}, "ab\nx", ""},
        // Up and Down: the nearest position on the next line up or down.
        {"ab\nabcd", "ef", {SDLK_UP}, "ab", "\nabcdef"},
        {"ab\nab", "", {SDLK_UP}, "ab", "\nab"},
        {"x\nabc\nab", "c", {SDLK_UP}, "x\nab", "c\nabc"},
        {"m\ni", "", {SDLK_UP}, "", "m\ni"}, // equally near: the left one
        {"ab", "cd", {SDLK_UP}, "ab", "cd"},
        {"ab", "cd\nxyz", {SDLK_DOWN}, "abcd\nxy", "z"},
        {"a\nbc", "\nd\ne", {SDLK_DOWN}, "a\nbc\nd", "\ne"},
        {"i", "\nm", {SDLK_DOWN}, "i\n", "m"},
        {"ab", "cd", {SDLK_DOWN}, "ab", "cd"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.before + "|" + c.after);
        Textbox* t = MakeBox(40, 3);
        t->hover = true;
        t->beforeCaret = c.before;
        t->afterCaret = c.after;
        // The limit on Return counts the lines of text, so it must match the halves set above.
        t->SetText(c.before + c.after);
        unsigned char flags[512];
        std::memset(flags, 0, sizeof flags);
        for (int k : c.keys)
            flags[k] = 1;
        t->KeyInput(flags);
        EXPECT_EQ(t->beforeCaret, c.expectBefore);
        EXPECT_EQ(t->afterCaret, c.expectAfter);
        EXPECT_EQ(t->text, c.expectBefore + c.expectAfter);
    }
}

// Two rows allow one Return, so the second is refused. Later the text "x" counts as one line
// although beforeCaret already has two, and Return goes through, leaving three.
TEST_F(TextboxTest, ReturnCountsTheLinesBeforeTheCall)
{
    Textbox* t = MakeBox(40, 2);
    t->hover = true;
    Keys(t, {SDLK_RETURN});
    Keys(t, {SDLK_RETURN});
    EXPECT_EQ(t->text, "\n");
    // The text as set from outside is what is counted.
    t->SetText("x");
    t->beforeCaret = "a\nb";
    Keys(t, {SDLK_RETURN});
    EXPECT_EQ(t->text, "a\nb\n");
}

struct WrapCase {
    const char* what;
    int rows;
    std::string typed;
    std::string text;
};

// Five columns: a line is full once it holds more than five glyphs.
TEST_F(TextboxTest, WrappingOneCallLate)
{
    // In "ab cdefg" the letter e is the sixth glyph and still goes in; f finds the line full,
    // moves "cde" down and is dropped; g lands behind "cde". With no row left, or no space to
    // break at, the key is dropped and nothing moves.
    const WrapCase cases[] = {
        {"the last word moves down, the typed letter is lost", 2, "ab cdef", "ab \ncde"},
        {"typing goes on on the new line", 2, "ab cdefg", "ab \ncdeg"},
        {"no third line", 2, "ab cdefghijk", "ab \ncdeghi"},
        {"one line never wraps", 1, "ab cdef", "ab cde"},
        {"a line exactly full takes one more; one word filling it stays", 3, "abcdefg", "abcdef"},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.what);
        Textbox* t = MakeBox(5, c.rows);
        t->hover = true;
        Type(t, c.typed);
        EXPECT_EQ(t->text, c.text);
    }
}

TEST_F(TextboxTest, KeysNeedTheFocus)
{
    Textbox* t = MakeBox(40, 3);
    t->SetText("shown");
    Keys(t, {'x', SDLK_RETURN, SDLK_BACKSPACE});
    EXPECT_EQ(t->text, "shown");
    EXPECT_EQ(t->beforeCaret, "");
}

// The field claims is what MouseButtons returns, and focused is what IsHovered says afterwards.
struct FocusStep {
    bool inside, left;
    bool claims, focused;
};

TEST_F(TextboxTest, FocusByPressInside)
{
    Textbox* t = MakeBox(5, 2);
    // A press inside wins the focus, and a press elsewhere does not take it away. The box claims
    // an event when it has the focus and the pointer is over it, even with no button down.
    const FocusStep steps[] = {
        {false, true, false, false}, {true, false, false, false}, {true, true, true, true},
        {false, true, false, true},  {true, false, true, true},   {false, false, false, true},
    };
    for (const FocusStep& s : steps) {
        t->MouseMove(s.inside ? 0.1f : 0.9f, s.inside ? 0.05f : 0.9f);
        EXPECT_EQ(t->MouseButtons(s.left, false, false), s.claims);
        EXPECT_EQ(t->IsHovered(), s.focused);
    }
    // Deselect drops the focus unless it is given the box itself.
    t->Deselect(t);
    EXPECT_TRUE(t->IsHovered());
    t->Deselect(nullptr);
    EXPECT_FALSE(t->IsHovered());
}

// Each box is 2 x 0.065 = 0.13 high, so y = 0.05 falls in the first and 0.35 in the second.
// Pressing the second through the frame takes the focus from the first.
TEST_F(TextboxTest, OneFocusPerContainer)
{
    Frame* frame = Make<Frame>("f", nullptr, Vector4(0, 0, 0, 1), nullptr, false);
    Textbox* first = MakeBox(5, 2, Vector4(0, 0, 0, 1));
    Textbox* second = MakeBox(5, 2, Vector4(0, 0.3f, 0, 1));
    frame->AddChild(first);
    frame->AddChild(second);
    struct Press {
        float x, y;
        bool first, second;
    };
    const Press presses[] = {
        {0.1f, 0.05f, true, false},
        {0.1f, 0.35f, false, true},
        {0.9f, 0.9f, false, true}, // a press on nothing leaves the focus
    };
    for (const Press& p : presses) {
        frame->MouseMove(p.x, p.y);
        frame->MouseButtons(true, false, false);
        frame->MouseButtons(false, false, false);
        EXPECT_EQ(first->IsHovered(), p.first);
        EXPECT_EQ(second->IsHovered(), p.second);
    }
}

// No press is needed: a focused box claims a button event once the pointer is over it, and that is
// enough to uncheck the option box in the same frame.
TEST_F(TextboxTest, FocusedBoxUnderThePointerTurnsOptionBoxesOff)
{
    Frame* frame = Make<Frame>("f", nullptr, Vector4(0, 0, 0, 1), nullptr, false);
    Optionbox* option = Make<Optionbox>("o", nullptr, Vector4(0, 0.5f, 0, 1), nullptr, "O");
    Textbox* t = MakeBox(5, 2);
    frame->AddChild(option);
    frame->AddChild(t);
    ASSERT_TRUE(option->IsChecked());
    t->hover = true;
    frame->MouseMove(0.9f, 0.9f);
    frame->MouseButtons(false, false, false);
    EXPECT_TRUE(option->IsChecked());
    frame->MouseMove(0.1f, 0.05f);
    frame->MouseButtons(false, false, false);
    EXPECT_FALSE(option->IsChecked());
}

TEST_F(TextboxTest, ConstructionLinesAndSize)
{
    testsupport::StderrCapture capture;
    capture.Start();
    Textbox* t = Make<Textbox>("t", nullptr, Vector4(0, 0, 0, 1), nullptr, 10, 3);
    std::string err = capture.Stop();
    // Ten glyphs 0.02 wide plus one padding unit; three rows of 1.3 x 0.05.
    EXPECT_EQ(err, "textbox 10 3\ndim: (0.24, 0.195, 0, 1)\n");
    EXPECT_NEAR(t->size.x, 0.24f, 1e-6);
    EXPECT_FLOAT_EQ(t->size.y, 3 * (0.05f * 1.3f));
    EXPECT_EQ(t->rows, 3);
    EXPECT_EQ(t->GetTypeName(), "Textbox");
    EXPECT_TRUE(t->IsExclusive());
}

// Counts are clamped to 0 or to the maximum and reported on the first line, before the
// construction line, which shows the clamped values.
TEST_F(TextboxTest, ColumnsAndRowsOutOfRange)
{
    struct Case {
        int columns, rows;
        int usedColumns, usedRows;
        const char* report;
    };
    const Case cases[] = {
        {-5, 3, 0, 3, "textbox t: columns -5 out of range, using 0\n"},
        {5, -1, 5, 0, "textbox t: rows -1 out of range, using 0\n"},
        {2000000000, 2, Textbox::maxColumns, 2, "textbox t: columns 2000000000 out of range, using 1000\n"},
        {4, 1 << 30, 4, Textbox::maxRows, "textbox t: rows 1073741824 out of range, using 1000\n"},
    };
    for (const Case& c : cases) {
        testsupport::StderrCapture capture;
        capture.Start();
        Textbox* t = Make<Textbox>("t", nullptr, Vector4(0, 0, 0, 1), theme, c.columns, c.rows);
        std::string err = capture.Stop();
        EXPECT_EQ(err.substr(0, err.find('\n') + 1), c.report);
        EXPECT_NE(err.find("textbox " + std::to_string(c.usedColumns) + " " + std::to_string(c.usedRows) + "\n"),
                  std::string::npos);
        EXPECT_EQ(t->rows, c.usedRows);
        // One glyph is 1/32 and the padding 0.0625: 5 columns give 0.21875, and 0 columns leave
        // the padding alone.
        EXPECT_FLOAT_EQ(t->size.x, static_cast<float>(c.usedColumns) / 32 + 0.0625f);
    }
}

// Widths that no position comes within 1000 of (a theme's giant font
// scale): the caret still lands inside the text.
TEST_F(TextboxTest, CaretMovesWithAbsurdWidths)
{
    theme->fontScale = Vector4(3e38f, 0.05f, 0, 1);
    // Zero columns keep the box's own width at the padding, 3e38; a single glyph would add 1.5e38
    // and leave the range of a float.
    Textbox* t = MakeBox(0, 3);
    t->hover = true;
    t->beforeCaret = "ab\nab";
    t->SetText(t->beforeCaret);
    // The caret falls back to the start of the line it moves to.
    Keys(t, {SDLK_UP});
    EXPECT_EQ(t->beforeCaret, "");
    EXPECT_EQ(t->afterCaret, "ab\nab");
    Keys(t, {SDLK_DOWN});
    EXPECT_EQ(t->beforeCaret, "ab\n");
    EXPECT_EQ(t->afterCaret, "ab");
}

// Up from column 400 stops behind the 300 a's. Down returns to column 300, and x is typed there in
// the same call: 300 + 1 + 400 + 300 + 1 = 1002.
TEST_F(TextboxTest, LongTextsEditSafely)
{
    Textbox* t = MakeBox(Textbox::maxColumns, 3);
    t->hover = true;
    t->beforeCaret = std::string(300, 'a') + "\n" + std::string(400, 'b');
    t->afterCaret = std::string(300, 'c');
    t->SetText(t->beforeCaret + t->afterCaret);
    Keys(t, {SDLK_UP});
    EXPECT_EQ(t->beforeCaret, std::string(300, 'a'));
    Keys(t, {SDLK_DOWN, 'x'});
    EXPECT_EQ(t->text.size(), 1002u);
    // One call each, so the four keys run in this order and remove the first a and the last c.
    for (int k : {SDLK_HOME, SDLK_DELETE, SDLK_END, SDLK_BACKSPACE})
        Keys(t, {k});
    EXPECT_EQ(t->text, std::string(299, 'a') + "\n" + std::string(300, 'b') + "x" + std::string(100, 'b') +
                           std::string(299, 'c'));
}

} // namespace
