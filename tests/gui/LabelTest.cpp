#include "gui/Frame.h"
#include "gui/Label.h"
#include "gui/Optionbox.h"
#include "tests/gui/ToolkitFixture.h"

TEST_F(GuiTest, LabelSizeCountsNewlines)
{
    // Every glyph is 0.5 x 0.04 = 0.02 wide with the built-in theme.
    struct Case {
        const char* text;
        float width, height;
    } cases[] = {
        // clang-format off
        {"Status: ", 8 * 0.02f + 0.04f, 0.075f},
        {"", 0.04f, 0.075f},
        {"ab\nc", 2 * 0.02f + 0.04f, 0.075f}, // one newline: still one line high
        {"a\nbcd\ne", 3 * 0.02f + 0.04f, 0.15f},
        {"a\nb\nc\nd", 0.06f, 0.225f},
        {"100%d%s", 7 * 0.02f + 0.04f, 0.075f}, // measured as it stands
    };
    // clang-format on
    for (const Case& c : cases) {
        Label* l = Make<Label>("l", nullptr, Vector4(), nullptr, c.text);
        EXPECT_FLOAT_EQ(l->size.x, c.width) << c.text;
        EXPECT_FLOAT_EQ(l->size.y, c.height) << c.text;
        EXPECT_EQ(l->text, c.text);
    }
}

TEST_F(GuiTest, LabelTakesNoPartInTheGroup)
{
    Frame* frame = Make<Frame>("f", nullptr, Vector4(), nullptr, false);
    Optionbox* a = Make<Optionbox>("a", frame, Vector4(0, 0.5f, 0, 1), nullptr, "");
    Label* label = Make<Label>("l", frame, Vector4(), nullptr, "text");
    frame->AddChild(a);
    frame->AddChild(label);
    label->MouseMove(0.01f, 0.01f);
    EXPECT_TRUE(label->MouseButtons(true, false, false));
    EXPECT_FALSE(label->lastLeft); // nothing is recorded
    frame->MouseButtons(true, false, false);
    EXPECT_TRUE(a->IsChecked());
    label->SetText("a much longer text than before");
    EXPECT_FLOAT_EQ(label->size.x, 4 * 0.02f + 0.04f); // sizes are not recomputed
}
