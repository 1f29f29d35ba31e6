// Multi-line text field with a fixed number of lines. A left press over
// it gives it the keyboard focus (held in hover); while focused it edits
// its text from the typed-key flags, wrapping a line that has grown too
// wide before its last word.
#pragma once

#include "gui/GLWidget.h"

class Textbox : public GLWidget {
public:
    // columns sets the width (that many letters "w"), initialRows the height
    // and the number of lines allowed; both are kept within 0 to maxColumns
    // and maxRows. Writes the two lines "textbox C R" and "dim: " + size.
    Textbox(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme, int columns,
            int initialRows);
    ~Textbox() override;

    bool MouseButtons(bool left, bool middle, bool right) override;
    int KeyInput(const unsigned char* keyFlags) override;
    int MouseMove(float x, float y) override;
    int Draw() override;
    bool IsExclusive() const override;
    std::string GetTypeName() const override;
    int Deselect(GLWidget* selected) override;

    static constexpr int maxColumns = 1000;
    static constexpr int maxRows = 1000;

    std::string beforeCaret;
    std::string afterCaret;
    int rows;

private:
    std::string_view CurrentLine() const;
    void Wrap();
    void CaretUp();
    void CaretDown();
    // The number of leading characters of line whose width is nearest to x;
    // ties go to the shorter prefix.
    size_t NearestPosition(std::string_view line, float x) const;
};
