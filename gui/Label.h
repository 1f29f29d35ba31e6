// Text in the theme's text colour, without a panel; lines are separated
// by newlines. The size is fixed when it is built.
#pragma once

#include "gui/GLWidget.h"

class Label : public GLWidget {
public:
    Label(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme,
          std::string initialText);
    ~Label() override;

    bool MouseButtons(bool left, bool middle, bool right) override;
    int Draw() override;
    std::string GetTypeName() const override;
    int Deselect(GLWidget* selected) override;
};
