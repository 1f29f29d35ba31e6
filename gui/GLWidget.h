// Base of every widget: shared state, registration by name, pointer and
// key dispatch down the widget tree, hover and highlight, children with
// their exclusive group, bounds, centring and fitting.
#pragma once

#include "platform/Vector4.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Theme;

class GLWidget {
public:
    // Registers the widget under initialName (replacing any earlier one),
    // takes the "default" theme when initialTheme is null, sets the GUI
    // font's scale, clears a waiting message-box answer and reads the
    // viewport again.
    GLWidget(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme);
    GLWidget(const GLWidget&) = delete;
    GLWidget& operator=(const GLWidget&) = delete;

    // The widget's own strings and arrays only: children are not deleted
    // and the registry entry stays.
    virtual ~GLWidget();
    virtual int AddItem(std::string item);
    virtual int Center(GLWidget* child, bool horizontal, bool vertical);
    // Current button states; true claims the container's exclusive group.
    virtual bool MouseButtons(bool left, bool middle, bool right) = 0;
    // Window pixels (y down) to GUI units, then MouseMove.
    virtual int MouseMoveScreen(Vector4 pixelPosition);
    virtual int KeyInput(const unsigned char* keyFlags);
    // Pointer in the parent's client coordinates.
    virtual int MouseMove(float x, float y);
    virtual int Update(int elapsedMs);
    virtual int Draw() = 0;
    virtual Vector4 Move(Vector4 offset);
    virtual bool IsExclusive() const;
    virtual std::string GetTypeName() const;
    virtual int AddChild(GLWidget* child);
    virtual Vector4 GetBounds() const;
    virtual Vector4 GetClientArea() const;
    virtual int FitToChildren();
    // selected, another member of this widget's exclusive group, was chosen.
    virtual int Deselect(GLWidget* selected) = 0;
    virtual int AddTab(uint32_t index, std::string title);
    virtual int AddTabChild(uint32_t tab, GLWidget* child);
    virtual bool IsMouseOver() const;

    // What the application polls.
    bool TakeClicked();
    int GetSelection() const { return selection; }
    bool IsChecked() const { return checked; }
    int SetText(const std::string& newText);
    float GetValue() const { return value; }

    int Select();
    float GetDepth() const { return depth; }
    bool IsHovered() const { return hover; }
    int Highlight();

    GLWidget* parent;
    std::vector<std::string> items;
    int selection;
    float depth; // below -0.5: drawn after its siblings
    float highlight;
    float flash;
    float value;
    bool lastLeft, lastMiddle, lastRight;
    Vector4 position; // lower-left corner in the parent's client coordinates
    Vector4 size;
    Vector4 mousePosition;
    bool hover;
    bool checked;
    bool clicked;
    std::string text;
    Theme* theme;
    std::string name;
    std::vector<GLWidget*> children; // not owned

protected:
    // The exclusive-group arbitration: every child gets the button states;
    // the last exclusive child that claims them wins and every other child
    // is deselected. Returns the winner or null.
    GLWidget* ArbitrateChildren(bool left, bool middle, bool right);
    bool AnyChildHovered() const;
    int DeselectChildren(GLWidget* selected);
    int MoveChildren(float x, float y);
    // The client area of frames and windows: insets of a hundredth of the
    // width, and the title strip and the theme's line width off the top.
    Vector4 ContainerClientArea() const;

    // Text measured and printed at this widget's own font scale, whatever
    // widget set the GUI font's scale last; the text is data, not a format.
    float TextWidth(std::string_view s) const;
    void PrintText(std::string_view s) const;
};
