// Push button with a one-line caption or, with an empty caption, the
// theme's image on its face. Polled through TakeClicked (the click latch,
// set by a press over it) and IsChecked (held down).
#pragma once

#include "gui/GLWidget.h"
#include "platform/Texture.h"

class Button : public GLWidget {
public:
    Button(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme,
           std::string caption);
    // Image button of the given size showing the theme's texture.
    Button(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme,
           Vector4 initialSize);
    ~Button() override;

    bool MouseButtons(bool left, bool middle, bool right) override;
    int MouseMove(float x, float y) override;
    int Draw() override;
    std::string GetTypeName() const override;
    int Deselect(GLWidget* selected) override;

    Texture image;
};
