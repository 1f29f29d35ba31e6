// Window whose children are grouped into pages, one page shown at a time,
// with a row of tab buttons along its top: holding a page's button makes
// that page current. It has no caption and is never dragged.
#pragma once

#include "gui/GLWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class Button;

struct TabPage {
    std::string title;
    std::vector<GLWidget*> children; // not owned
    Button* tabButton = nullptr;     // made and deleted by TabWindow::AddTab
};

class TabWindow : public GLWindow {
public:
    TabWindow(std::string initialName, GLWidget* initialParent, Vector4 initialPosition, Theme* initialTheme);
    // The pages only; neither their widgets nor their tab buttons.
    ~TabWindow() override;

    bool MouseButtons(bool left, bool middle, bool right) override;
    int MouseMove(float x, float y) override;
    int Update(int elapsedMs) override;
    int Draw() override;
    // Moves the tab buttons too.
    Vector4 Move(Vector4 offset) override;
    std::string GetTypeName() const override;
    // Fits the largest page, shows page 0 and puts the tab row in place.
    int FitToChildren() override;
    int Deselect(GLWidget* selected) override;
    // Names page index and makes every tab button anew.
    int AddTab(uint32_t index, std::string title) override;
    int AddTabChild(uint32_t tab, GLWidget* child) override;

    // Pages beyond this many are refused.
    static constexpr uint32_t maxPages = 256;

    std::vector<TabPage> pages;
    int currentPage;

private:
    // Grows pages to hold index; false (the call then does nothing) for an
    // index that is refused.
    bool MakePage(uint32_t index, const char* operation);
    void DeleteTabButton(TabPage& page);
    // The width of the tab row: the corner cut plus every button and gap.
    float TabRowWidth() const;
    std::string TabButtonName(size_t index) const;
};
