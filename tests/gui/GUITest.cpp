// Tests GUI.cpp, and what every widget construction (GLWidget.cpp) does to
// its globals.
#include "gui/GUI.h"
#include "gui/Label.h"
#include "gui/MessageBox.h"
#include "tests/gui/ToolkitFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

TEST_F(GuiTest, PixelPositionBecomesGuiUnits)
{
    struct Case {
        float px, py;
        float x, y;
    } cases[] = {
        // clang-format off
        {0, 0, -800.0f / 600, 1},      // top left
        {800, 600, 800.0f / 600, -1},  // bottom right
        {400, 300, 0, 0},              // centre
        {0, 600, -800.0f / 600, -1},   // bottom left
        {600, 150, 800.0f / 600 / 2, 0.5f},
    };
    // clang-format on
    ProbeWidget* root = Make<ProbeWidget>("root");
    for (const Case& c : cases) {
        root->MouseMoveScreen(Vector4(c.px, c.py, 7, 9));
        EXPECT_FLOAT_EQ(root->mousePosition.x, c.x) << c.px << "," << c.py;
        EXPECT_FLOAT_EQ(root->mousePosition.y, c.y) << c.px << "," << c.py;
    }
}

TEST_F(GuiTest, EmptyViewportConvertsNothing)
{
    ProbeWidget* root = Make<ProbeWidget>("root");
    root->mousePosition = Vector4(0.25f, 0.5f, 0, 1);
    struct Case {
        int w, h;
    } cases[] = {{0, 0}, {800, 0}, {0, 600}};
    for (const Case& c : cases) {
        guiViewport[2] = c.w;
        guiViewport[3] = c.h;
        EXPECT_EQ(root->MouseMoveScreen(Vector4(10, 10)), 1);
        EXPECT_EQ(root->mousePosition.x, 0.25f) << c.w << "x" << c.h;
        EXPECT_EQ(root->mousePosition.y, 0.5f) << c.w << "x" << c.h;
    }
    EXPECT_EQ(GUIAspect(), 0.0f);
}

// The entry points reach a root before ResetGUI and nothing after it.
TEST_F(GuiTest, RootsReceiveNothingAfterReset)
{
    struct CountingRoot : ProbeWidget {
        using ProbeWidget::ProbeWidget;
        int MouseMoveScreen(Vector4) override { return ++calls; }
        bool MouseButtons(bool, bool, bool) override { return ++calls > 0; }
        int KeyInput(const unsigned char*) override { return ++calls; }
        int Update(int) override { return ++calls; }
        int calls = 0;
    };
    // Taken off the toolkit's list, so that the reset leaves it alive to count.
    std::unique_ptr<CountingRoot> root(new CountingRoot("root"));
    guiKeptWidgets.erase(std::remove(guiKeptWidgets.begin(), guiKeptWidgets.end(), root.get()), guiKeptWidgets.end());
    guiRootWindows = {root.get()};
    unsigned char keys[512] = {};
    struct EntryPoint {
        const char* name;
        std::function<int()> call;
    } entryPoints[] = {
        {"GUIMouseMove", [] { return GUIMouseMove(Vector4(400, 300)); }},
        {"GUIMouseButtons", [] { return GUIMouseButtons(true, false, false); }},
        {"GUIKeyInput", [&] { return GUIKeyInput(keys); }},
        {"GUIUpdate", [] { return GUIUpdate(16); }},
    };
    for (const EntryPoint& e : entryPoints) {
        int before = root->calls;
        EXPECT_EQ(e.call(), 1) << e.name;
        EXPECT_EQ(root->calls, before + 1) << e.name << " before the reset";
    }
    ResetGUI();
    for (const EntryPoint& e : entryPoints) {
        int before = root->calls;
        EXPECT_EQ(e.call(), 1) << e.name;
        EXPECT_EQ(root->calls, before) << e.name << " after the reset";
    }
}

TEST_F(GuiTest, EveryRootGetsEveryCall)
{
    ProbeWidget* a = Make<ProbeWidget>("a");
    ProbeWidget* b = Make<ProbeWidget>("b");
    guiRootWindows = {a, b};
    a->claims = true;
    GUIMouseMove(Vector4(400, 300));
    GUIMouseButtons(true, false, false);
    for (ProbeWidget* w : {a, b}) {
        EXPECT_FLOAT_EQ(w->mousePosition.x, 0);
        EXPECT_FLOAT_EQ(w->mousePosition.y, 0);
        EXPECT_EQ(w->buttonCalls, 1);
    }
}

TEST_F(GuiTest, KeysAndUpdatesGoDownTheTree)
{
    struct KeyProbe : ProbeWidget {
        using ProbeWidget::ProbeWidget;
        int KeyInput(const unsigned char* flags) override
        {
            seen = flags;
            return 1;
        }
        const unsigned char* seen = nullptr;
    };
    ProbeWidget* root = Make<ProbeWidget>("root");
    KeyProbe* child = Make<KeyProbe>("child");
    root->AddChild(child);
    guiRootWindows = {root};
    unsigned char keys[512] = {};
    GUIKeyInput(keys);
    EXPECT_EQ(child->seen, keys);

    guiFadeRate = 0.01f;
    child->flash = 1.0f;
    GUIUpdate(10);
    EXPECT_FLOAT_EQ(child->flash, 0.9f);
}

TEST_F(GuiTest, RegistryByName)
{
    EXPECT_EQ(GetWidget("later"), nullptr);
    EXPECT_EQ(guiWidgets.count("later"), 1u); // entered with no widget
    ProbeWidget* first = Make<ProbeWidget>("later");
    EXPECT_EQ(GetWidget("later"), first);
    ProbeWidget* second = Make<ProbeWidget>("later");
    EXPECT_EQ(GetWidget("later"), second);
    EXPECT_EQ(GetWidget("Later"), nullptr); // case-sensitive
}

TEST_F(GuiTest, ConstructionResetsSharedState)
{
    Theme* big = MakeTheme();
    big->fontScale = Vector4(0.2f, 0.3f, 0, 1);
    guiMessageBoxResult = AnswerYes;
    guiViewport[2] = 1;
    Make<ProbeWidget>("w");
    EXPECT_EQ(guiMessageBoxResult, AnswerNone);
    EXPECT_EQ(guiViewport[2], 800);
    EXPECT_EQ(guiViewport[3], 600);
    EXPECT_FLOAT_EQ(guiFont.GetScaleX(), 0.04f);

    Make<Label>("l", nullptr, Vector4(), big, "x");
    EXPECT_FLOAT_EQ(guiFont.GetScaleX(), 0.2f);
    EXPECT_FLOAT_EQ(guiFont.GetScaleY(), 0.3f);
}

TEST_F(GuiTest, WidgetWithoutThemeTakesTheDefault)
{
    Theme* stored = MakeTheme();
    guiThemes["default"] = stored;
    ProbeWidget* w = Make<ProbeWidget>("w");
    EXPECT_EQ(w->theme, stored);

    // Before any default exists, a record of the built-in values is made once.
    guiThemes.erase("default");
    ProbeWidget* a = Make<ProbeWidget>("a");
    ProbeWidget* b = Make<ProbeWidget>("b");
    ASSERT_NE(a->theme, nullptr);
    EXPECT_EQ(a->theme, b->theme);
    EXPECT_EQ(guiThemes["default"], a->theme);
    EXPECT_FLOAT_EQ(a->theme->border, 0.005f);
    EXPECT_EQ(a->theme->texture.id, 0u);
}

TEST_F(GuiTest, ResetGivesEveryGlobalItsStartValue)
{
    Label* label = Make<Label>("label", nullptr, Vector4(0, 0, 0, 1), nullptr, "text");
    guiRootWindows.push_back(label);
    guiThemes["other"] = MakeTheme();
    guiMessageBoxResult = AnswerYes;
    guiFadeRate = 0.5f;
    guiMarkCoords[4] = Vector4(1, 2, 3, 4);
    guiFont.SetScale(0.3f, 0.4f); // the fixture set every advance to 0.5

    ResetGUI();
    EXPECT_TRUE(guiWidgets.empty());
    EXPECT_TRUE(guiThemes.empty());
    EXPECT_TRUE(guiRootWindows.empty());
    for (int v : guiViewport)
        EXPECT_EQ(v, 0);
    EXPECT_EQ(guiMessageBoxResult, AnswerNone);
    EXPECT_EQ(guiFadeRate, 0.0f);
    for (const Vector4& r : guiMarkCoords) {
        EXPECT_EQ(r.x, 0.0f);
        EXPECT_EQ(r.w, 1.0f);
    }
    EXPECT_EQ(guiFont.GetScaleX(), 1.0f);
    EXPECT_EQ(guiFont.GetScaleY(), 1.0f);
    EXPECT_EQ(guiFont.GetAdvance('W'), 0.0f);
}
