// A fresh widget toolkit for each test: the globals emptied, every widget
// and theme the toolkit kept deleted, and the files it reads written into
// a temporary working folder.
#pragma once

#include "gui/KeepAlive.h"
#include "platform/Vector4.h"
#include "tests/gui/FakeViewport.h"
#include "tests/support/TestWindow.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

class GLWidget;

namespace toolkittest {

// The values of a theme file; the built-in ones unless changed.
struct ThemeValues {
    Vector4 textColour{1, 1, 1};
    Vector4 lineColour{1, 0.71f, 0.16f};
    Vector4 fillColour{0.8f, 0.8f, 0.8f};
    float fillAlpha = 1, listAlpha = 0.8f, lineWidth = 2, border = 0.005f, chamfer = 0.1f;
    float fontX = 0.04f, fontY = 0.05f, dimFactor = 0.7f, brightFactor = 1;
    Vector4 pressOffset{0.005f, -0.005f, 0};
    float markSize = 0.1f;
    std::string texture = "NULL";
    int hoverHighlight = 1;

    std::string FileText() const;
};

// Pixel position of a point in GUI units, for a viewport of width by height.
Vector4 PixelOf(float x, float y, int width, int height);

class ToolkitTestBase {
protected:
    // fakeViewport: widgets see an 800 by 600 viewport without asking GL.
    void Begin(bool fakeViewport);
    void End();
    // The toolkit as at the start of a test: ResetGUI, then the test's font.
    void ResetToolkit();

    // A widget the test makes, deleted with the toolkit's own at the end.
    template <class W, class... Args> W* Make(Args&&... args)
    {
        W* widget = new W(std::forward<Args>(args)...);
        KeepAlive(widget);
        return widget;
    }
    // Writes a file into the working folder.
    void Write(const std::string& name, const std::string& text) { dir.Write(name, text); }
    // Writes layout as "test.gui", loads it and returns what went to stderr.
    std::string Load(const std::string& layout);

    testsupport::TempDir dir;

private:
    std::string savedDirectory;
};

// State tests: no GL context; every glyph advances 0.5 font units.
class ToolkitTest : public ::testing::Test, public ToolkitTestBase {
protected:
    void SetUp() override { Begin(true); }
    void TearDown() override { End(); }
};

// Drawing tests in a real 800 by 600 window.
class ToolkitGLTest : public testsupport::GLTest, public ToolkitTestBase {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace toolkittest
