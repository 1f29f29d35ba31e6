#include "gui/GUI.h"
#include "gui/GUIConfig.h"
#include "tests/gui/ToolkitFixture.h"
#include "tests/support/TestSupport.h"

#include <filesystem>

using testsupport::StderrCapture;

namespace {

// Installed with the build dependencies (fonts-dejavu-core).
const char* fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The layout is positional: the font path is the first word of its line, a line with one unused
// word follows, then five rectangles of four numbers and last the fade rate. Words after the
// needed ones are there to be ignored. The last line has three numbers so that it can also be
// misread as a rectangle.
std::string Config(const std::string& font)
{
    return font + " and the rest of the line\n"
                  "unused-word\n"
                  "0 0 0.25 0.25\n"
                  "0.25 0 0.5 0.25 rest\n"
                  "0.5 0 0.75 0.25\n"
                  "0.75 0 1 0.25\n"
                  "0 0.25 0.25 0.5\n"
                  "0.004 0.5 0.6\n";
}

void ExpectMarksAndRate()
{
    // clang-format off
    const float expected[5][4] = {
        {0, 0, 0.25f, 0.25f}, {0.25f, 0, 0.5f, 0.25f}, {0.5f, 0, 0.75f, 0.25f}, {0.75f, 0, 1, 0.25f}, {0, 0.25f, 0.25f, 0.5f},
    };
    // clang-format on
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(guiMarkCoords[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(guiMarkCoords[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(guiMarkCoords[i].z, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(guiMarkCoords[i].w, expected[i][3]) << i;
    }
    EXPECT_FLOAT_EQ(guiFadeRate, 0.004f);
}

} // namespace

TEST_F(GuiGLTest, ConfigurationLoadsFontMarksAndFadeRate)
{
    std::string path = dir.Write("gui.cfg", Config(fontPath));
    StderrCapture capture;
    capture.Start();
    int result = LoadGUIConfig(path);
    std::string log = capture.Stop();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(log, std::string("Loading ") + fontPath + "\nLoaded.\n");
    ExpectMarksAndRate();
    guiFont.SetScale(1, 1);
    EXPECT_GT(guiFont.TextWidthOf("W"), 0.0f); // the face's own advances
}

TEST_F(GuiTest, ConfigurationFailuresAreReported)
{
    struct Case {
        const char* what;
        bool exists;
        std::string font;
        std::string log; // with PATH for the configuration file
        bool marksRead;
        bool directory = false; // a directory stands where the file is expected
    } cases[] = {
        {"font that does not load", true, dir.File("no-such-font.ttf"),
         "Loading " + dir.File("no-such-font.ttf") + "\n", true},
        {"missing file", false, "", "cannot open GUI configuration file PATH\n", false},
        {"directory", false, "", "cannot open GUI configuration file PATH\n", false, true},
    };
    for (const Case& c : cases) {
        for (Vector4& r : guiMarkCoords)
            r = Vector4(9, 9, 9, 9);
        guiFadeRate = 9;
        std::string path = c.exists ? dir.Write("gui.cfg", Config(c.font)) : dir.File("absent.cfg");
        if (c.directory) {
            path = dir.File("folder.cfg");
            std::filesystem::create_directory(path);
        }
        StderrCapture capture;
        capture.Start();
        int result = LoadGUIConfig(path);
        std::string log = capture.Stop();
        EXPECT_EQ(result, 0) << c.what;
        std::string expected = c.log;
        if (expected.find("PATH") != std::string::npos)
            expected.replace(expected.find("PATH"), 4, path);
        EXPECT_EQ(log.substr(0, expected.size()), expected) << c.what;
        EXPECT_EQ(log.find("Loaded."), std::string::npos) << c.what;
        if (c.exists) { // the font loader's own message, then ours
            EXPECT_NE(log.find("Failed to load font " + c.font + "\n"), std::string::npos) << log;
        }
        if (c.marksRead) {
            ExpectMarksAndRate();
        } else {
            EXPECT_EQ(guiFadeRate, 9.0f);
        }
    }
}

TEST_F(GuiTest, ConfigurationWithoutSecondLineReadsEveryRectangleLate)
{
    std::string text = Config(dir.File("no-such-font.ttf"));
    text.erase(text.find("unused-word\n"), 12);
    StderrCapture capture;
    capture.Start();
    LoadGUIConfig(dir.Write("gui.cfg", text));
    capture.Stop();
    // The option-box line was dropped as the unused word.
    EXPECT_FLOAT_EQ(guiMarkCoords[0].x, 0.25f);
    EXPECT_FLOAT_EQ(guiMarkCoords[3].z, 0.25f);
    EXPECT_FLOAT_EQ(guiMarkCoords[4].x, 0.004f); // the fade-rate line
    EXPECT_FLOAT_EQ(guiMarkCoords[4].z, 0.6f);
    EXPECT_FLOAT_EQ(guiMarkCoords[4].w, 1.0f) << "no value left for it";
}
