// A fresh widget toolkit for each gui test: the globals emptied, every
// widget and theme the toolkit kept deleted, and the files it reads written
// into a temporary working folder.
#pragma once

#include "gui/GLWidget.h"
#include "gui/Theme.h"
#include "platform/Vector4.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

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

// 800 by 600 pixels at (0, 0), in the form of guiReadViewport.
void FakeViewport(int viewport[4]);

// A widget the test makes; the toolkit keeps it, and deletes it with its own
// at the end.
template <class W, class... Args> W* Make(Args&&... args)
{
    return new W(std::forward<Args>(args)...);
}
// A record of the built-in values with no image, kept like the toolkit's own.
Theme* MakeTheme();

class ToolkitFixture {
protected:
    // fakeViewport: widgets see an 800 by 600 viewport without asking GL.
    void Begin(bool fakeViewport);
    void End();
    // The toolkit as at the start of a test: ResetGUI, then the test's font.
    void ResetToolkit();

    // Writes a file into the working folder.
    void Write(const std::string& name, const std::string& text) { dir.Write(name, text); }
    // Writes layout as "test.gui", loads it and returns what went to stderr.
    std::string Load(const std::string& layout);

    testsupport::TempDir dir;

private:
    std::string savedDirectory;
};

// State tests: no GL context; every glyph advances 0.5 font units.
class GuiTest : public ::testing::Test, public ToolkitFixture {
protected:
    void SetUp() override { Begin(true); }
    void TearDown() override { End(); }
};

// Drawing tests in a real 800 by 600 window.
class GuiGLTest : public testsupport::GLTest, public ToolkitFixture {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A widget whose answers a test sets, counting the calls it gets.
class ProbeWidget : public GLWidget {
public:
    ProbeWidget(std::string initialName, GLWidget* initialParent = nullptr,
                Vector4 initialPosition = Vector4(0, 0, 0, 1), bool initialExclusive = false)
        : GLWidget(initialName, initialParent, initialPosition, nullptr), exclusive(initialExclusive)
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
