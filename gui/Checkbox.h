// Square mark with a caption after it, toggled by a left press over it.
// The tick fades in and out with the flash level.
#pragma once

#include "gui/GLWidget.h"
#include "gui/GUI.h"

class Checkbox : public GLWidget {
public:
    Checkbox(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme,
             std::string caption);
    ~Checkbox() override;

    bool MouseButtons(bool left, bool middle, bool right) override;
    int Draw() override;
    std::string GetTypeName() const override;
    int Deselect(GLWidget* selected) override;

protected:
    // A left press edge with the pointer over the box.
    bool PressedNow(bool left) const { return hover && left && !lastLeft; }
    void RecordButtons(bool left, bool middle, bool right);
    // The box and its tick from the given marks, then the caption.
    void DrawMarked(MarkRectangle boxMark, MarkRectangle tickMark);

private:
    // " " + text as drawn, built again every frame in a buffer that keeps
    // its capacity, so drawing allocates nothing.
    std::string spacedCaption;
};
