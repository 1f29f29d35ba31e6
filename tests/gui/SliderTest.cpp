/*
 * Drives a slider with pointer and button events and checks its value, its drag flag and its
 * bounds. The event test walks tables of steps, with a fresh slider per sequence, so each expected
 * value depends on the steps before it. A drag changes the value by the pointer's way along the
 * track divided by the track's length.
 */
#include "gui/Slider.h"
#include "tests/gui/ToolkitFixture.h"

namespace {

struct Step {
    enum { Move, Buttons } kind;
    float x, y;
    bool left;
    // This and dragging are what the slider must show after the step.
    float value;
    bool dragging;
};

Step Mv(float x, float y, float value, bool dragging)
{
    return {Step::Move, x, y, false, value, dragging};
}
Step Btn(bool left, float value, bool dragging)
{
    return {Step::Buttons, 0, 0, left, value, dragging};
}

} // namespace

// While inside, the anchor follows the pointer even when a value is refused: going from 0.3 to
// 0.45 asks for 0.7 + 0.15 / 0.5 = 1 and leaves 0.7, and the next move to 0.5 adds 0.1 and gives
// 0.8.
TEST_F(GuiTest, SliderEventSequences)
{
    // Track from (0, 0), markSize 0.1: a horizontal slider is hovered for
    // -0.05 < x < 0.55 and -0.05 < y < 0.05.
    struct Sequence {
        const char* what;
        Vector4 track;
        std::vector<Step> steps;
    } sequences[] = {
        // clang-format off
        {"drag right by 0.1, past the end, back, release outside",
         Vector4(0.5f, 0),
         {Mv(0.2f, 0, 0.5f, false), Btn(true, 0.5f, true), Mv(0.25f, 0, 0.6f, true), Mv(0.3f, 0, 0.7f, true),
          Mv(0.45f, 0, 0.7f, true) /* would reach 1: refused */, Mv(0.5f, 0.01f, 0.8f, true),
          Mv(0.4f, 0, 0.6f, true) /* back at once */, Mv(0.9f, 0.5f, 0.6f, true) /* outside: frozen */,
          Mv(1, 1, 0.6f, true), Btn(false, 0.6f, false), Mv(0.45f, 0, 0.6f, false)}},
        {"vertical: up by 0.1", Vector4(0, 0.5f),
         {Mv(0, 0.2f, 0.5f, false), Btn(true, 0.5f, true), Mv(0, 0.3f, 0.7f, true), Mv(0.03f, 0.35f, 0.8f, true)}},
        {"press outside, move on with the button held", Vector4(0.5f, 0),
         {Mv(0.2f, 0.3f, 0.5f, false), Btn(true, 0.5f, false), Mv(0.2f, 0, 0.5f, false), Btn(true, 0.5f, false),
          Mv(0.3f, 0, 0.5f, false)}},
        {"press on the knob's overhang", Vector4(0.5f, 0),
         {Mv(0.53f, 0.04f, 0.5f, false), Btn(true, 0.5f, true), Mv(0.48f, 0.04f, 0.4f, true)}},
        {"a diagonal track never moves", Vector4(0.3f, 0.3f),
         {Mv(0.1f, 0.1f, 0.5f, false), Btn(true, 0.5f, true), Mv(0.2f, 0.2f, 0.5f, true)}},
    };
    // clang-format on
    for (const Sequence& s : sequences) {
        Slider* slider = Make<Slider>("s", nullptr, Vector4(), nullptr, s.track);
        int index = 0;
        for (const Step& step : s.steps) {
            // Sending a held button again is no new press, so a press made outside never turns
            // into a drag.
            if (step.kind == Step::Move)
                slider->MouseMove(step.x, step.y);
            else
                EXPECT_TRUE(slider->MouseButtons(step.left, false, false));
            EXPECT_NEAR(slider->GetValue(), step.value, 1e-5f) << s.what << ", step " << index;
            EXPECT_LT(slider->GetValue(), 1.0f);
            EXPECT_EQ(slider->dragging, step.dragging) << s.what << ", step " << index;
            ++index;
        }
    }
}

// With no move before the drag, 0.3 has nothing to be measured from and becomes the anchor; the
// next move adds 0.05 / 0.5 = 0.1.
TEST_F(GuiTest, SliderFirstMoveOnlyTakesTheAnchor)
{
    Slider* slider = Make<Slider>("s", nullptr, Vector4(), nullptr, Vector4(0.5f, 0));
    EXPECT_EQ(slider->GetValue(), 0.5f);
    slider->dragging = true;
    slider->MouseMove(0.3f, 0);
    EXPECT_EQ(slider->GetValue(), 0.5f);
    slider->MouseMove(0.35f, 0);
    EXPECT_NEAR(slider->GetValue(), 0.6f, 1e-6f);
}

// The bounds reach one mark, 0.1, past the track's end and half a mark to either side: x runs from
// 0.1 to 0.1 + 0.5 + 0.1 = 0.7, and y from 0.15 to 0.25.
TEST_F(GuiTest, SliderBoundsGrowByTheKnob)
{
    struct Case {
        Vector4 track;
        float x1, y1, x2, y2;
    } cases[] = {
        {Vector4(0.5f, 0), 0.1f, 0.15f, 0.7f, 0.25f},
        {Vector4(0, 0.5f), 0.05f, 0.2f, 0.15f, 0.8f},
    };
    for (const Case& c : cases) {
        Slider* s = Make<Slider>("s", nullptr, Vector4(0.1f, 0.2f, 0, 1), nullptr, c.track);
        Vector4 b = s->GetBounds();
        EXPECT_FLOAT_EQ(b.x, c.x1);
        EXPECT_FLOAT_EQ(b.y, c.y1);
        EXPECT_FLOAT_EQ(b.z, c.x2);
        EXPECT_FLOAT_EQ(b.w, c.y2);
    }
}
