// Tests Checkbox.cpp and Optionbox.cpp.
#include "gui/Checkbox.h"
#include "gui/Frame.h"
#include "gui/Optionbox.h"
#include "tests/gui/ToolkitFixture.h"

// Checks how the two kinds of box size themselves, when a press toggles them and how the options
// of one frame exclude each other. MouseMove tells a widget where the pointer is and MouseButtons
// then acts at that place, so the calls come in that order. The flash field tells whether a change
// of the mark began a fade: 1 at its start, 0 when none runs.
TEST_F(GuiTest, CheckAndOptionBoxSizes)
{
    // Captioned: TextWidth("Go ") + markSize + fontScale.x wide, max(m, 2 fy) high.
    struct Case {
        const char* caption;
        float w, h;
    } cases[] = {{"Go", 3 * 0.02f + 0.1f + 0.04f, 0.1f}, {"", 0.1f, 0.1f}};
    // Both classes share the formula: "Go" gives 0.06 + 0.1 + 0.04 = 0.2, while an empty caption
    // adds neither text nor gap and leaves the bare 0.1 square.
    for (const Case& c : cases) {
        Checkbox* check = Make<Checkbox>("c", nullptr, Vector4(), nullptr, c.caption);
        Optionbox* option = Make<Optionbox>("o", nullptr, Vector4(), nullptr, c.caption);
        for (GLWidget* w : {static_cast<GLWidget*>(check), static_cast<GLWidget*>(option)}) {
            EXPECT_FLOAT_EQ(w->size.x, c.w) << c.caption;
            EXPECT_FLOAT_EQ(w->size.y, c.h) << c.caption;
            EXPECT_FALSE(w->IsChecked());
        }
    }
}

TEST_F(GuiTest, CheckboxToggleSequences)
{
    // One pointer move and one button report; toggled is what MouseButtons returns for this step
    // alone, checked the state that lasts after it.
    struct Step {
        float x, y;
        bool left, middle, right;
        bool toggled, checked;
    };
    const float in = 0.05f, out = 0.5f;
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        // clang-format off
        {"two clicks",
         {{in, in, true, false, false, true, true},
          {in, in, false, false, false, false, true},
          {in, in, true, false, false, true, false},
          {in, in, true, false, false, false, false}}}, // held: no new edge
        {"button held while moving on", {{out, out, true, false, false, false, false}, {in, in, true, false, false, false, false}}},
        {"middle and right", {{in, in, false, true, false, false, false}, {in, in, false, false, true, false, false}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        Checkbox* box = Make<Checkbox>("c", nullptr, Vector4(), nullptr, "");
        int index = 0;
        // A press has to begin on the box: one begun at 0.5, outside the 0.1 square, toggles
        // nothing when the pointer arrives with the button held.
        for (const Step& s : c.steps) {
            box->MouseMove(s.x, s.y);
            EXPECT_EQ(box->MouseButtons(s.left, s.middle, s.right), s.toggled) << c.what << " " << index;
            EXPECT_EQ(box->IsChecked(), s.checked) << c.what << " " << index;
            ++index;
        }
    }
    Checkbox* box = Make<Checkbox>("c", nullptr, Vector4(), nullptr, "");
    box->MouseMove(in, in);
    box->MouseButtons(true, false, false);
    EXPECT_EQ(box->flash, 1.0f); // fading in
}

TEST_F(GuiTest, OptionBoxGroupWithACheckBoxBeside)
{
    // A frame that is not solid adds no client margin, so each point clicked below is a child's
    // own position plus 0.05.
    Frame* frame = Make<Frame>("f", nullptr, Vector4(), nullptr, false);
    Optionbox* options[3];
    for (int i = 0; i < 3; ++i) {
        options[i] = Make<Optionbox>("o" + std::to_string(i), frame, Vector4(0, 0.2f * i, 0, 1), nullptr, "");
        frame->AddChild(options[i]);
    }
    Checkbox* check = Make<Checkbox>("c", frame, Vector4(0.5f, 0, 0, 1), nullptr, "");
    frame->AddChild(check);

    // Without the release, the next click would find the button still held and make no new press.
    auto click = [&](float x, float y) {
        frame->MouseMove(x, y);
        frame->MouseButtons(true, false, false);
        frame->MouseMove(x, y);
        frame->MouseButtons(false, false, false);
    };
    auto checkedStates = [&]() {
        return std::vector<bool>{options[0]->IsChecked(), options[1]->IsChecked(), options[2]->IsChecked(),
                                 check->IsChecked()};
    };
    // Before any click, the first option added is already the chosen one.
    EXPECT_EQ(checkedStates(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(options[0]->flash, 0.0f); // chosen at once, no fade

    click(0.55f, 0.05f); // the check box
    EXPECT_EQ(checkedStates(), (std::vector<bool>{true, false, false, true}));
    click(0.05f, 0.45f); // the third option
    EXPECT_EQ(checkedStates(), (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(options[0]->flash, 1.0f); // its dot fades out
    EXPECT_EQ(options[1]->flash, 0.0f); // was not chosen: nothing to fade

    // Cleared so that a fade restarted by pressing the chosen option again would show.
    options[2]->flash = 0.0f;
    frame->MouseMove(0.05f, 0.45f);
    EXPECT_FALSE(options[2]->MouseButtons(true, false, false)); // chosen already: nothing
    EXPECT_EQ(options[2]->flash, 0.0f);
    EXPECT_EQ(checkedStates(), (std::vector<bool>{false, false, true, true}));
}
