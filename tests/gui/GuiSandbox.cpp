/*
 * Gives each test known toolkit globals and afterwards restores the real viewport reader.
 */
#include "tests/gui/GuiSandbox.h"

#include "tests/gui/FakeViewport.h"

#include "gui/GUI.h"
#include "gui/KeepAlive.h"


int ProbeWidget::drawCounter = 0;

int ProbeWidget::Draw()
{
    drawOrder = drawCounter++;
    return 1;
}

void GuiSandbox::Begin(bool fakeViewport)
{
    guiReadViewport = fakeViewport ? toolkittest::FakeViewport : ReadGLViewport;
    // Has to come before the font and theme settings, which it would wipe out.
    ResetGUI();
    guiFont.SetAllAdvances(0.5f);
    guiFont.SetScale(1, 1);
    ProbeWidget::drawCounter = 0;
    defaultTheme = MakeTheme();
    guiThemes["default"] = defaultTheme;
}

void GuiSandbox::End()
{
    ResetGUI();
    guiReadViewport = ReadGLViewport;
}

Theme* GuiSandbox::MakeTheme()
{
    Theme* theme = new Theme();
    theme->SetBuiltInValues();
    KeepAlive(theme);
    return theme;
}

void GuiGLTest::SetUp()
{
    // The window comes first here and goes last in TearDown, so the toolkit is reset while it
    // still exists.
    testsupport::GLTest::SetUp();
    gui.Begin(false);
}

void GuiGLTest::TearDown()
{
    gui.End();
    testsupport::GLTest::TearDown();
}
