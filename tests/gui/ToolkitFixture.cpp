/*
 * Sets up the toolkit's globals and working folder around each gui test, and makes the theme
 * files, viewport and probe widgets the tests use. Begin resets the toolkit before it enters the
 * temporary folder, and End resets it again before going back, so every Begin needs its End.
 */
#include "tests/gui/ToolkitFixture.h"

#include "gui/GUI.h"
#include "gui/LayoutFile.h"
#include "gui/Theme.h"

#include <sstream>
#include <unistd.h>

namespace {

void Triple(std::ostream& out, const Vector4& v)
{
    out << v.x << ' ' << v.y << ' ' << v.z << '\n';
}

} // namespace

std::string ThemeValues::FileText() const
{
    std::ostringstream out;
    Triple(out, textColour);
    Triple(out, lineColour);
    Triple(out, fillColour);
    // No test changes the spare colour, but the reader goes by position, so leaving it out would
    // shift every later value.
    Triple(out, Vector4(0.3f, 0.3f, 0.3f));
    out << fillAlpha << '\n' << listAlpha << '\n' << lineWidth << '\n' << border << '\n' << chamfer << '\n';
    out << 0.003f << '\n' << fontX << ' ' << fontY << '\n' << dimFactor << ' ' << brightFactor << '\n';
    Triple(out, pressOffset);
    out << markSize << '\n' << texture << '\n' << hoverHighlight << '\n';
    return out.str();
}

Vector4 PixelOf(float x, float y, int width, int height)
{
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    // In an 800 by 600 viewport (0.5, 0) gives (0.375 + 1) x 400 = 550 across and 300 down.
    return Vector4((x / aspect + 1) * static_cast<float>(width) / 2, (1 - y) * static_cast<float>(height) / 2, 0, 1);
}

void FakeViewport(int viewport[4])
{
    viewport[0] = 0;
    viewport[1] = 0;
    viewport[2] = 800;
    viewport[3] = 600;
}

Theme* MakeTheme()
{
    Theme* theme = new Theme();
    theme->SetBuiltInValues();
    guiKeptThemes.push_back(theme);
    return theme;
}

int ProbeWidget::drawCounter = 0;

int ProbeWidget::Draw()
{
    drawOrder = drawCounter++;
    return 1;
}

void ToolkitFixture::ResetToolkit()
{
    ResetGUI();
    guiFont.SetAllAdvances(0.5f);
    ProbeWidget::drawCounter = 0;
}

void ToolkitFixture::Begin(bool fakeViewport)
{
    ResetToolkit();
    guiReadViewport = fakeViewport ? FakeViewport : ReadGLViewport;
    char cwd[4096];
    savedDirectory = getcwd(cwd, sizeof cwd) ? cwd : ".";
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    // Without an image, so that nothing needs a GL context.
    Write("default.theme", ThemeValues().FileText());
}

void ToolkitFixture::End()
{
    ResetGUI();
    guiReadViewport = ReadGLViewport;
    ASSERT_EQ(chdir(savedDirectory.c_str()), 0);
}

std::string ToolkitFixture::Load(const std::string& layout)
{
    Write("test.gui", layout);
    testsupport::StderrCapture capture;
    capture.Start();
    LoadGUI("test.gui");
    return capture.Stop();
}

void GuiGLTest::SetUp()
{
    testsupport::GLTest::SetUp();
    // A failed ASSERT in the base set-up returns from that function alone, so without this check
    // Begin would run with no window.
    if (HasFatalFailure())
        return;
    Begin(false);
}

void GuiGLTest::TearDown()
{
    // Comes first so that the toolkit is reset while the GL context still exists.
    End();
    testsupport::GLTest::TearDown();
}
