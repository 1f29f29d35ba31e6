// Check box that a click can only turn on; it turns off when another
// member of its container's exclusive group is chosen.
#pragma once

#include "gui/Checkbox.h"

class Optionbox : public Checkbox {
public:
    Optionbox(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme,
              std::string caption);
    ~Optionbox() override;

    bool MouseButtons(bool left, bool middle, bool right) override;
    int Draw() override;
    bool IsExclusive() const override;
    std::string GetTypeName() const override;
    int Deselect(GLWidget* selected) override;
};
