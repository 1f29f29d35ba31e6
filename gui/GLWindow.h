// Captioned container with a title strip along its top; a movable window
// is dragged by that strip. Children are inset by three borders.
#pragma once

#include "gui/GLWidget.h"

class GLWindow : public GLWidget {
public:
    GLWindow(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme,
             std::string caption, bool initialMovable);
    ~GLWindow() override;

    bool MouseButtons(bool left, bool middle, bool right) override;
    int MouseMove(float x, float y) override;
    int Draw() override;
    std::string GetTypeName() const override;
    // Also widens the window to its caption.
    int AddChild(GLWidget* child) override;
    Vector4 GetBounds() const override;
    Vector4 GetClientArea() const override;
    int FitToChildren() override;
    int Deselect(GLWidget* selected) override;
    // Pointer over the title strip of a movable window.
    bool IsMouseOver() const override;

    // Where the children's coordinates start, in the parent's client coordinates.
    Vector4 GetClientOrigin() const;

    Vector4 dragAnchor; // pointer position at the previous MouseMove
    bool dragging;
    bool movable;

protected:
    float CaptionWidth() const;
    // Whether a move by (dx, dy) keeps the window inside its parent's client area.
    bool MoveStaysInParent(float dx, float dy) const;
};
