/*
 * Checks how a button gets its size, how presses, drags and releases change its hold, hover and
 * click latch, and that pressing it leaves an option group alone. The sequences are tables of
 * steps replayed on a fresh button, where hold and latch carry over from one step to the next, so
 * the order of the steps matters. The last test sends its events through a frame instead.
 */
#include "gui/Button.h"
#include "gui/Frame.h"
#include "gui/Optionbox.h"
#include "tests/gui/ToolkitFixture.h"

namespace {

// One mouse event as the application delivers it (motion, then the button
// states), or a look at the click latch.
struct Step {
    // Tells which fields count: a Take uses only taken, an Event all the others.
    enum { Event, Take } kind;
    float x, y;
    bool left, middle;
    bool held, hover; // after an event
    bool taken;       // the result of a Take
};

// middle is out of field order so that it can default to false.
Step Ev(float x, float y, bool left, bool held, bool hover, bool middle = false)
{
    return {Step::Event, x, y, left, middle, held, hover, false};
}
Step Take(bool taken)
{
    return {Step::Take, 0, 0, false, false, false, false, taken};
}

const float in = 0.04f, out = 0.5f; // the "OK" button spans (0, 0) to (0.08, 0.075)

} // namespace

TEST_F(GuiTest, ButtonSizes)
{
    Theme* textured = MakeTheme();
    textured->texture.id = 7;
    Button* caption = Make<Button>("ok", nullptr, Vector4(), nullptr, "OK");
    // Two glyphs of half the font scale, 0.02 each, plus one font width: 0.08.
    EXPECT_FLOAT_EQ(caption->size.x, 2 * 0.5f * 0.04f + 0.04f);
    EXPECT_FLOAT_EQ(caption->size.y, 0.075f);
    EXPECT_EQ(caption->image.id, 0u);
    Button* image = Make<Button>("img", nullptr, Vector4(), textured, Vector4(0.2f, 0.1f, 0.3f, 0.4f));
    EXPECT_EQ(image->size.x, 0.2f);
    EXPECT_EQ(image->size.y, 0.1f);
    EXPECT_EQ(image->size.w, 0.4f);
    EXPECT_EQ(image->text, "");
    // The picture comes from the theme's texture, given id 7 above.
    EXPECT_EQ(image->image.id, 7u);
}

// The press sets the latch, not the release: the second sequence takes its click with the button
// still down, the first after a release outside.
TEST_F(GuiTest, ButtonEventSequences)
{
    struct Sequence {
        const char* what;
        std::vector<Step> steps;
    } sequences[] = {
        {"press in, drag off, release",
         {Ev(in, in, false, false, true), Ev(in, in, true, true, true), Ev(out, out, true, true, true),
          Ev(out, out, false, false, false), Take(true), Take(false)}},
        {"press outside, then move in with the button down",
         {Ev(out, out, true, false, false), Ev(in, in, true, false, false), Take(false),
          Ev(in, in, false, false, false), Ev(in, in, true, true, true), Take(true)}},
        {"release over the button ends the hold; the next motion hovers again",
         {Ev(in, in, true, true, true), Ev(in, in, false, false, false), Take(true), Ev(in, in, false, false, true)}},
        {"motion over it drops a click not yet taken",
         {Ev(in, in, true, true, true), Ev(in, in, false, false, false), Ev(in, in, false, false, true), Take(false)}},
        {"so does a middle click",
         {Ev(in, in, true, true, true), Ev(in, in, false, false, false), Ev(in, in, false, false, true, true),
          Take(false)}},
        {"a middle click alone does nothing", {Ev(in, in, false, false, true, true), Take(false)}},
    };
    for (const Sequence& s : sequences) {
        Button* b = Make<Button>("ok", nullptr, Vector4(), nullptr, "OK");
        int index = 0;
        for (const Step& step : s.steps) {
            if (step.kind == Step::Take) {
                // Taking also empties the latch, so a second Take gives false.
                EXPECT_EQ(b->TakeClicked(), step.taken) << s.what << ", step " << index;
            } else {
                // MouseButtons gets no coordinates; the position must be set first.
                b->MouseMove(step.x, step.y);
                // False even for the press that starts a hold: clicks are told through
                // TakeClicked.
                EXPECT_FALSE(b->MouseButtons(step.left, step.middle, false));
                EXPECT_EQ(b->IsChecked(), step.held) << s.what << ", step " << index;
                EXPECT_EQ(b->IsHovered(), step.hover) << s.what << ", step " << index;
            }
            ++index;
        }
    }
}

TEST_F(GuiTest, ButtonPressDeselectsNothing)
{
    Frame* frame = Make<Frame>("f", nullptr, Vector4(), nullptr, false);
    Optionbox* a = Make<Optionbox>("a", frame, Vector4(0, 0.5f, 0, 1), nullptr, "");
    Optionbox* b = Make<Optionbox>("b", frame, Vector4(0, 0.7f, 0, 1), nullptr, "");
    Button* button = Make<Button>("ok", frame, Vector4(), nullptr, "OK");
    frame->AddChild(a);
    frame->AddChild(b);
    frame->AddChild(button);
    // Moves the choice to b by hand, so a press that reset the group would show.
    b->checked = true;
    a->checked = false;
    frame->MouseMove(in, in);
    frame->MouseButtons(true, false, false);
    EXPECT_TRUE(button->IsChecked());
    EXPECT_TRUE(b->IsChecked());
}
