#include "tests/gui/GuiSandbox.h"

#include "tests/gui/ToolkitReset.h"

#include "gui/GUI.h"

static void FakeViewport(int viewport[4])
{
    viewport[0] = 0;
    viewport[1] = 0;
    viewport[2] = 800;
    viewport[3] = 600;
}

int ProbeWidget::drawCounter = 0;

int ProbeWidget::Draw()
{
    drawOrder = drawCounter++;
    return 1;
}

void GuiSandbox::Begin(bool fakeViewport)
{
    guiReadViewport = fakeViewport ? FakeViewport : ReadGLViewport;
    toolkittest::ClearToolkitGlobals();
    guiFont.SetAllAdvances(0.5f);
    guiFont.SetScale(1, 1);
    ProbeWidget::drawCounter = 0;
    defaultTheme = MakeTheme();
    guiThemes["default"] = defaultTheme;
}

void GuiSandbox::End()
{
    // Themes the toolkit made on its own (a fallback default record).
    for (auto& entry : guiThemes) {
        bool owned = false;
        for (auto& t : themes)
            owned = owned || t.get() == entry.second;
        if (!owned)
            delete entry.second;
    }
    guiWidgets.clear();
    guiRootWindows.clear();
    guiThemes.clear();
    widgets.clear();
    themes.clear();
    guiReadViewport = ReadGLViewport;
}

Theme* GuiSandbox::MakeTheme()
{
    themes.push_back(std::make_unique<Theme>());
    themes.back()->SetBuiltInValues();
    return themes.back().get();
}

void GuiGLTest::SetUp()
{
    testsupport::GLTest::SetUp();
    gui.Begin(false);
}

void GuiGLTest::TearDown()
{
    gui.End();
    testsupport::GLTest::TearDown();
}
