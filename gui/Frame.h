// Container that groups widgets into one exclusive group. A solid frame
// draws an outline and insets its children by three borders; a plain one
// draws nothing of its own.
#pragma once

#include "gui/GLWidget.h"

class Frame : public GLWidget {
public:
    Frame(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme,
          bool initialSolid);
    ~Frame() override;

    bool MouseButtons(bool left, bool middle, bool right) override;
    int MouseMove(float x, float y) override;
    int Draw() override;
    std::string GetTypeName() const override;
    Vector4 GetBounds() const override;
    Vector4 GetClientArea() const override;
    int Deselect(GLWidget* selected) override;

    // Where the children's coordinates start, in this frame's parent's
    // client coordinates.
    Vector4 GetClientOrigin() const;

    bool solid;
};
