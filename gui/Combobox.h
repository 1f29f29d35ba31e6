// Drop-down list: a panel showing the selected entry beside an arrow
// button; a press on either opens the list below it, and a left-button
// change over a row selects that entry and closes the list. Polled
// through GetSelection.
#pragma once

#include "gui/GLWidget.h"

#include <cstdint>

class Combobox : public GLWidget {
public:
    // Also makes the arrow button "__" + name + "dropbox" (child 0) with
    // the theme of "combo_button.theme", read by the first combo box.
    Combobox(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme);
    // The arrow button stays alive and registered.
    ~Combobox() override;

    // Widens the box to its widest entry.
    int AddItem(std::string item) override;
    bool MouseButtons(bool left, bool middle, bool right) override;
    int MouseMove(float x, float y) override;
    int Draw() override;
    std::string GetTypeName() const override;
    int Deselect(GLWidget* selected) override;

    // Ignored for an index at or beyond the number of items.
    int SetSelection(uint32_t index);
    // The selected item, or "" when the selection is out of range.
    std::string GetSelectedText() const;

    bool open;
    // A press has opened or closed the list and has not ended yet.
    bool clickLatch;
    int hoveredRow; // -1 for none

private:
    bool PointerOnPanel() const;
    bool PointerOnList() const;
    int RowUnderPointer() const;
    bool ArrowHeld() const;
    Vector4 ArrowBounds() const;
    // What GetSelectedText returns, without a copy.
    const std::string& SelectedItem() const;
};
