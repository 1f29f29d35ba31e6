// Straight track with a knob dragged by the left button. The value moves
// by the pointer's motion along the track over the track's length and is
// kept strictly between 0 and 1. A track with x extent 0 is vertical.
#pragma once

#include "gui/GLWidget.h"

class Slider : public GLWidget {
public:
    Slider(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme,
           Vector4 initialTrack);
    ~Slider() override;

    bool MouseButtons(bool left, bool middle, bool right) override;
    int MouseMove(float x, float y) override;
    int Draw() override;
    std::string GetTypeName() const override;
    // The track grown by the knob.
    Vector4 GetBounds() const override;
    int Deselect(GLWidget* selected) override;
    bool IsMouseOver() const override;

    bool dragging;
    Vector4 dragAnchor; // previous pointer position; (-5, -5) for none yet
    Vector4 track;

private:
    bool IsVertical() const { return size.x == 0.0f; }
};
