/*
 * Writes theme files into a temporary folder, reads them with ReadTheme and checks both the filled
 * record and the text sent to stderr. The full file is checked field by field; the table of bad
 * inputs compares whole records as strings built by Describe. Expected records there start from
 * the built-in values or from a read of the full file, with just the differing fields changed. The
 * last test names textures to load and so runs on the GL fixture, while the others keep the
 * texture name "NULL" and need no context.
 */
#include "gui/Theme.h"
#include "tests/gui/ToolkitFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VectorCheck.h"

#include <cstring>
#include <filesystem>
#include <string>

using testsupport::StderrCapture;
using testsupport::TempDir;

namespace {

using testsupport::ExpectVector;
using testsupport::floatEq;

// Values are found by position, not by name, so the order of these lines is the file format. Apart
// from the texture name, every field differs from its built-in value, which makes a field that was
// skipped show up. The words after the first three numbers and the form 4e-3 check that the rest
// of a line is dropped and that exponents are accepted.
const char* fullTheme = "0.1 0.2 0.3 words after the values\n"
                        "0.4 0.5 0.6\n"
                        "0.7 0.8 0.9\n"
                        "0.15 0.25 0.35\n"
                        "0.9\n"
                        "0.6\n"
                        "3\n"
                        "0.01\n"
                        "0.2\n"
                        "4e-3\n"
                        "0.05 0.06\n"
                        "0.5 0.9\n"
                        "0.01 -0.02 0.5\n"
                        "0.12\n"
                        "NULL\n"
                        "0\n"
                        "this line is never read\n";

// Every field that a theme file can set.
std::string Describe(const Theme& t)
{
    // The texture name is the one part of variable length and the record keeps at most 511
    // characters of it, so the numbers fit beside it. snprintf would cut a longer text rather than
    // overrun the buffer.
    char buffer[2048];
    // %g prints six significant digits, so two records whose values differ by less than that give
    // the same string. A new theme field has to be added here too, or the table test will not
    // notice it.
    std::snprintf(buffer, sizeof buffer,
                  "text %g %g %g %g line %g %g %g %g fill %g %g %g %g spare %g %g %g %g alphas %g %g "
                  "width %g border %g chamfer %g spare %g font %g %g %g %g dim %g bright %g "
                  "press %g %g %g %g mark %g texture %s hover %d",
                  t.textColour.x, t.textColour.y, t.textColour.z, t.textColour.w, t.lineColour.x, t.lineColour.y,
                  t.lineColour.z, t.lineColour.w, t.fillColour.x, t.fillColour.y, t.fillColour.z, t.fillColour.w,
                  t.spareColour.x, t.spareColour.y, t.spareColour.z, t.spareColour.w, t.fillAlpha, t.listAlpha,
                  t.lineWidth, t.border, t.chamfer, t.spareFloat, t.fontScale.x, t.fontScale.y, t.fontScale.z,
                  t.fontScale.w, t.dimFactor, t.brightFactor, t.pressOffset.x, t.pressOffset.y, t.pressOffset.z,
                  t.pressOffset.w, t.markSize, t.textureName, t.hoverHighlight ? 1 : 0);
    return buffer;
}

Theme BuiltIn()
{
    Theme t;
    t.SetBuiltInValues();
    return t;
}

} // namespace

// The log is compared whole, so the order and number format of the echo are part of what is
// checked. The echo shows stored values, not the file's text: 4e-3 comes back as 0.004.
TEST(ThemeFile, FullFileSetsEveryFieldAndEchoesIt)
{
    TempDir dir;
    std::string path = dir.Write("full.theme", fullTheme);
    Theme theme;
    StderrCapture capture;
    capture.Start();
    ReadTheme(&theme, path);
    std::string log = capture.Stop();

    // The file gives three numbers for a colour; the fourth component is expected to be 1.
    ExpectVector(theme.textColour, {0.1f, 0.2f, 0.3f, 1}, floatEq, true, "text");
    ExpectVector(theme.lineColour, {0.4f, 0.5f, 0.6f, 1}, floatEq, true, "line");
    ExpectVector(theme.fillColour, {0.7f, 0.8f, 0.9f, 1}, floatEq, true, "fill");
    ExpectVector(theme.spareColour, {0.15f, 0.25f, 0.35f, 1}, floatEq, true, "spare");
    EXPECT_FLOAT_EQ(theme.fillAlpha, 0.9f);
    EXPECT_FLOAT_EQ(theme.listAlpha, 0.6f);
    EXPECT_FLOAT_EQ(theme.lineWidth, 3);
    EXPECT_FLOAT_EQ(theme.border, 0.01f);
    EXPECT_FLOAT_EQ(theme.chamfer, 0.2f);
    EXPECT_FLOAT_EQ(theme.spareFloat, 0.004f);
    // Just two numbers stand in the file for the font scale, so z is expected to be 0 and w 1.
    ExpectVector(theme.fontScale, {0.05f, 0.06f, 0, 1}, floatEq, true, "font scale");
    EXPECT_FLOAT_EQ(theme.dimFactor, 0.5f);
    EXPECT_FLOAT_EQ(theme.brightFactor, 0.9f);
    ExpectVector(theme.pressOffset, {0.01f, -0.02f, 0.5f, 1}, floatEq, true, "press offset");
    EXPECT_FLOAT_EQ(theme.markSize, 0.12f);
    EXPECT_STREQ(theme.textureName, "NULL");
    EXPECT_FALSE(theme.hoverHighlight);
    EXPECT_EQ(theme.texture.id, 0u); // "NULL" loads nothing

    // clang-format off
    EXPECT_EQ(log, "reading theme " + path + "\n"
                   "(0.1, 0.2, 0.3, 1)\n"
                   "(0.4, 0.5, 0.6, 1)\n"
                   "(0.7, 0.8, 0.9, 1)\n"
                   "(0.15, 0.25, 0.35, 1)\n"
                   "0.9\n0.6\n3\n0.01\n0.2\n0.004\n"
                   "(0.05, 0.06, 0, 1)\n"
                   "0.5 0.9\n"
                   "(0.01, -0.02, 0.5, 1)\n"
                   "0.12\n"
                   "NULL\n"
                   "0\n"
                   "read theme " + path + "\n");
    // clang-format on
}

// The full file with its last line (the hover flag) replaced.
std::string FullWithFlag(const std::string& flag)
{
    std::string text = fullTheme;
    // The 5 covers the four letters and the newline, so the kept part ends with the whole name
    // line. With flag "2" the text ends in "NULL\n2\n".
    size_t at = text.find("NULL\n") + 5;
    return text.substr(0, at) + flag + "\n";
}

TEST(ThemeFile, BadInputsGiveDefinedValues)
{
    TempDir dir;
    Theme full;
    // Read outside any capture, so the echo of this call goes to the real stderr and not into a
    // case's log.
    ReadTheme(&full, dir.Write("full.theme", fullTheme));
    struct Case {
        const char* what;
        std::string content; // no content: the file does not exist
        bool exists;
        // A plain function pointer, so the lambdas below cannot capture anything; that is why the
        // record of the full file is passed as a parameter.
        void (*change)(Theme& expected, const Theme& full);
        bool directory = false; // a directory stands where the file is expected
    } cases[] = {
        // clang-format off
        {"missing file", "", false, [](Theme&, const Theme&) {}},
        {"directory", "", false, [](Theme&, const Theme&) {}, true},
        {"empty file", "", true, [](Theme&, const Theme&) {}},
        {"short first line takes its third value from the next line", "1 1\n0.5 rest of line two\n0.2 0.2 0.2\n",
         true,
         [](Theme& t, const Theme&) {
             // The first line holds two numbers, so 0.5 is taken as the third and the rest of its
             // line is dropped. The line colour then comes from the third line, and the fields
             // after it keep their built-in values because the file ends there.
             t.textColour = Vector4(1, 1, 0.5f, 1);
             t.lineColour = Vector4(0.2f, 0.2f, 0.2f, 1);
         }},
        {"word where a number belongs ends the reading", "1 1 1\n1 1 1\n1 1 1\n1 1 1\nhalf\n0.1\n9\n", true,
         [](Theme& t, const Theme&) { t.textColour = t.lineColour = t.fillColour = t.spareColour = Vector4(1, 1, 1, 1); }},
        {"flag true is not read", FullWithFlag("true"), true,
         [](Theme& t, const Theme& f) {
             // Everything before the flag is kept from the file. The flag itself falls back to the
             // built-in true, which differs from the 0 in the full file.
             t = f;
             t.hoverHighlight = true;
         }},
        {"flag 2 is not read", FullWithFlag("2"), true,
         [](Theme& t, const Theme& f) {
             t = f;
             t.hoverHighlight = true;
         }},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string path = c.exists ? dir.Write("bad.theme", c.content) : dir.File("absent.theme");
        if (c.directory) {
            path = dir.File("folder.theme");
            std::filesystem::create_directory(path);
        }
        Theme expected = BuiltIn();
        c.change(expected, full);
        Theme theme; // the constructor leaves most fields without a value
        StderrCapture capture;
        capture.Start();
        ReadTheme(&theme, path);
        std::string log = capture.Stop();
        EXPECT_EQ(Describe(theme), Describe(expected)) << c.what;
        // In each case the name is "NULL" or is never reached, so no image may be loaded; this
        // test has no GL context to load one with.
        EXPECT_EQ(theme.texture.id, 0u) << c.what;
        EXPECT_EQ(log.find("loading "), std::string::npos) << c.what;
        // The directory case comes here as well, since its exists is false too: both must report
        // that the file cannot be opened and then echo the built-in values.
        if (!c.exists) {
            // clang-format off
            EXPECT_EQ(log, "reading theme " + path + "\ncannot open theme file " + path +
                               "\n(1, 1, 1, 1)\n(1, 0.71, 0.16, 1)\n(0.8, 0.8, 0.8, 1)\n(0.3, 0.3, 0.3, 1)\n1\n0.8\n2\n"
                               "0.005\n0.1\n0.003\n(0.04, 0.05, 0, 1)\n0.7 1\n(0.005, -0.005, 0, 1)\n0.1\nNULL\n1\n"
                               "read theme " + path + "\n");
            // clang-format on
        }
    }
}

// The second line fails at its first word, yet the echo still lists every field, with the built-in
// values from the line colour on.
TEST(ThemeFile, EchoShowsTheValuesKeptAfterAFailedRead)
{
    TempDir dir;
    std::string path = dir.Write("t.theme", "1 1 1\nnot-a-number\n");
    Theme theme;
    StderrCapture capture;
    capture.Start();
    ReadTheme(&theme, path);
    std::string log = capture.Stop();
    // clang-format off
    EXPECT_EQ(log, "reading theme " + path + "\n"
                   "(1, 1, 1, 1)\n"
                   "(1, 0.71, 0.16, 1)\n"
                   "(0.8, 0.8, 0.8, 1)\n"
                   "(0.3, 0.3, 0.3, 1)\n"
                   "1\n0.8\n2\n0.005\n0.1\n0.003\n"
                   "(0.04, 0.05, 0, 1)\n"
                   "0.7 1\n"
                   "(0.005, -0.005, 0, 1)\n"
                   "0.1\n"
                   "NULL\n"
                   "1\n"
                   "read theme " + path + "\n");
    // clang-format on
}

// Texture names other than "NULL" load an image, which needs a GL context.
TEST_F(GuiGLTest, ThemeTextureIsLoadedByName)
{
    // Longer than the 511 characters the record keeps, so the name has to be cut.
    const std::string longName(600, 'a');
    struct Case {
        std::string name;
        std::string loaded; // as the record keeps it
    } cases[] = {
        {"null", "null"}, // only the upper-case word means none
        {longName, longName.substr(0, 511)},
    };
    for (const Case& c : cases) {
        std::string text = FullWithFlag("1");
        // The added words check that a name ends at the first space: "null rest of the line" must
        // give "null".
        text.replace(text.find("NULL"), 4, c.name + " rest of the line");
        std::string path = dir.Write("t.theme", text + "\n");
        Theme theme;
        StderrCapture capture;
        capture.Start();
        ReadTheme(&theme, path);
        std::string log = capture.Stop();
        EXPECT_EQ(std::string(theme.textureName), c.loaded);
        EXPECT_TRUE(theme.hoverHighlight); // the line after the cut name is still read
        EXPECT_NE(theme.texture.id, 0u);
        // Fixes the order of the log: the cut name, the flag, and only then the loading message,
        // so the image is loaded after the values are echoed.
        EXPECT_NE(log.find("\n" + c.loaded + "\n1\nloading " + c.loaded + "\n"), std::string::npos) << log;
    }
}
