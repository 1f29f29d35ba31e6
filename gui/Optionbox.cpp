/*
 * A press can turn the mark on but not off; the true result tells the caller that a new choice was
 * made, and Deselect clears the mark.
 */
#include "gui/Optionbox.h"

Optionbox::Optionbox(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme,
                     std::string caption)
    : Checkbox(initialName, initialParent, initialPosition, initialTheme, caption)
{
}

Optionbox::~Optionbox() {}

bool Optionbox::MouseButtons(bool left, bool middle, bool right)
{
    bool chosen = PressedNow(left) && !checked;
    if (chosen) {
        checked = true;
        flash = 1.0f;
    }
    RecordButtons(left, middle, right);
    return chosen;
}

int Optionbox::Draw()
{
    DrawMarked(MarkOptionBox, MarkOptionDot);
    return 1;
}

bool Optionbox::IsExclusive() const
{
    return true;
}

std::string Optionbox::GetTypeName() const
{
    return "Optionbox";
}

// The argument is ignored, so a call on the chosen box itself would turn that off too.
int Optionbox::Deselect(GLWidget*)
{
    if (checked)
        flash = 1.0f;
    checked = false;
    return 1;
}
