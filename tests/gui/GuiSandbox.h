// Fresh GUI globals for one test; at its end the widgets and themes it made
// are deleted with everything else the toolkit keeps.
#pragma once

#include "gui/GLWidget.h"
#include "gui/Theme.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

class GuiSandbox {
public:
    // fakeViewport: constructors see an 800 by 600 viewport without asking GL.
    void Begin(bool fakeViewport);
    void End();

    template <class W, class... Args> W* Make(Args&&... args) { return new W(std::forward<Args>(args)...); }
    // A record of the built-in values with no image.
    Theme* MakeTheme();
    Theme* DefaultTheme() { return defaultTheme; }

private:
    Theme* defaultTheme = nullptr;
};

// State tests: no GL context; every glyph advances 0.5 font units.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override { gui.Begin(true); }
    void TearDown() override { gui.End(); }
    GuiSandbox gui;
};

// Drawing tests in a real window.
class GuiGLTest : public testsupport::GLTest {
protected:
    void SetUp() override;
    void TearDown() override;
    GuiSandbox gui;
};

// A widget whose answers a test sets, counting the calls it gets.
class ProbeWidget : public GLWidget {
public:
    ProbeWidget(std::string name, GLWidget* parent = nullptr, Vector4 position = Vector4(0, 0, 0, 1),
                bool exclusive = false)
        : GLWidget(name, parent, position, nullptr), exclusive(exclusive)
    {
    }
    bool MouseButtons(bool, bool, bool) override
    {
        ++buttonCalls;
        return claims;
    }
    int Draw() override;
    int Deselect(GLWidget* selected) override
    {
        deselectedBy.push_back(selected);
        return 1;
    }
    bool IsExclusive() const override { return exclusive; }

    bool exclusive;
    bool claims = false;
    int buttonCalls = 0;
    int drawOrder = -1; // set by Draw from drawCounter
    std::vector<GLWidget*> deselectedBy;
    static int drawCounter;
};
