/*
 * Checks text measuring, font loading and printing. The FontWidth tests need no window or font
 * file: they fill the advance table by hand and compare widths worked out from it. The FontTest
 * tests run in a GL window, and those that look at pixels follow one order: LoadDejaVu, StartAt to
 * clear the window and place the pen, a print call, then Lit to find where coloured pixels landed.
 */
#include "platform/Font.h"

#include "platform/OpenGL.h"
#include "tests/support/TestWindow.h"
#include "tests/support/TestSupport.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <string>

using testsupport::StderrCapture;
using testsupport::TempDir;

namespace {

const char* const dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontTest : public testsupport::GLTest {
protected:
    int WindowWidth() const override { return 256; }
    int WindowHeight() const override { return 128; }

    // DejaVu Sans at the given scale.
    void LoadDejaVu(float scale)
    {
        ASSERT_TRUE(font.Load(dejaVu));
        font.SetScale(scale, scale);
    }

    Font font;

    // A cleared black window in pixel coordinates as eye units ((0, 0) at
    // the bottom left), the pen at (x, y) and the text colour (r, g, 0).
    void StartAt(float x, float y, float r, float g)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one pixel, so pen coordinates can be compared directly with the pixel bounds
        // Lit returns.
        glOrtho(0, WindowWidth(), 0, WindowHeight(), -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glTranslatef(x, y, 0);
        glColor3f(r, g, 0);
    }

    // The starting bounds lie beyond any pixel, so the first lit one replaces all four. With a
    // count of 0 they mean nothing, so check the count before using them.
    struct Box {
        int count = 0, left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
    };

    // Where pixels of the given colour (red and green channels) lie.
    Box Lit(unsigned char r, unsigned char g)
    {
        std::vector<unsigned char> pixels(static_cast<size_t>(WindowWidth()) * WindowHeight() * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, WindowWidth(), WindowHeight(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        Box box;
        for (int y = 0; y < WindowHeight(); ++y)
            for (int x = 0; x < WindowWidth(); ++x) {
                const unsigned char* p = &pixels[(static_cast<size_t>(y) * WindowWidth() + x) * 4];
                if (p[0] > 0 || p[1] > 0 || p[2] > 0) {
                    // r and g only say whether a channel must be lit, not how brightly, since
                    // smoothed glyph edges are dimmer. For Lit(255, 0) a pixel (90, 0, 0) passes
                    // and (90, 1, 0) fails; both still count towards the box.
                    EXPECT_TRUE(p[2] == 0 && (r ? p[0] > 0 : p[0] == 0) && (g ? p[1] > 0 : p[1] == 0))
                        << "pixel (" << x << ", " << y << ") is not of the text colour";
                    ++box.count;
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.bottom = std::min(box.bottom, y);
                    box.top = std::max(box.top, y);
                }
            }
        return box;
    }
};

} // namespace

TEST(FontWidth, TextWidthMeasuresTheWidestLine)
{
    Font font;
    font.SetAllAdvances(0.5f);
    font.SetAdvance('a', 1.0f);
    font.SetAdvance('b', 2.0f);
    font.SetAdvance('w', 3.0f);
    // The vertical scale differs from the horizontal one, so mixing them up changes the nonzero
    // widths. "ab" is (1 + 2) x 2 = 6, and "wide" is (3 + 3 x 0.5) x 2 = 9.
    font.SetScale(2.0f, 7.0f);
    const struct {
        std::string text;
        float width;
    } cases[] = {
        // clang-format off
        {"", 0},
        {"ab", 6},
        {"wide\nab", (3 + 0.5f + 0.5f + 0.5f) * 2},
        {"ab\nwide", (3 + 0.5f + 0.5f + 0.5f) * 2},
        {"ab\n", 6},
        {"\n\n", 0},
        {"a%db", (1 + 0.5f + 0.5f + 2) * 2},
        {"a\xC3\xA9" "b", 6}, // bytes of 128 and above measure 0
        {std::string(100000, 'a'), 200000},
    };
    // clang-format on
    for (const auto& c : cases) {
        // TextWidthOf takes the text as it stands, so the %d in "a%db" measures as two characters.
        // TextWidth formats first and must agree, even for 100000 characters.
        EXPECT_FLOAT_EQ(font.TextWidthOf(c.text), c.width) << c.text.substr(0, 20);
        EXPECT_FLOAT_EQ(font.TextWidth("%s", c.text.c_str()), c.width) << c.text.substr(0, 20);
    }
    EXPECT_FLOAT_EQ(font.TextWidth("%d\n%c", 12345, 'a'), 5 * 0.5f * 2);
    EXPECT_FLOAT_EQ(font.TextWidth("%s%s", std::string(600, 'b').c_str(), std::string(600, 'a').c_str()),
                    (600 * 2 + 600 * 1) * 2.0f);
}

TEST(FontWidth, AdvanceSeamIgnoresCodesOutsideTheTable)
{
    Font font;
    EXPECT_FLOAT_EQ(font.GetAdvance('x'), 0);
    // -1 and 128 sit just outside the 128 entries: writing them does nothing, and reading them
    // gives 0.
    font.SetAdvance(-1, 5);
    font.SetAdvance(128, 5);
    font.SetAdvance('x', 0.25f);
    EXPECT_FLOAT_EQ(font.GetAdvance(-1), 0);
    EXPECT_FLOAT_EQ(font.GetAdvance(128), 0);
    EXPECT_FLOAT_EQ(font.GetAdvance('x'), 0.25f);
    EXPECT_EQ(font.SetScale(3, 4), 1);
    EXPECT_FLOAT_EQ(font.GetScaleX(), 3);
    EXPECT_FLOAT_EQ(font.GetScaleY(), 4);
}

TEST_F(FontTest, AdvancesMatchFreeType)
{
    ASSERT_TRUE(font.Load(dejaVu));
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, dejaVu, 0, &face), 0);
    // The size is in 1/64 point, so 2048 is 32 points. It has to match the size Font loads with,
    // because the comparison below cuts advances to whole pixels.
    ASSERT_EQ(FT_Set_Char_Size(face, 2048, 2048, 96, 96), 0);
    for (int c = 0; c < 128; ++c) {
        ASSERT_EQ(FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_DEFAULT), 0);
        // advance.x is in 1/64 pixel: 1216 becomes 19 whole pixels, and 19 / 32 = 0.59375 is the
        // unscaled advance.
        EXPECT_FLOAT_EQ(font.GetAdvance(c), (face->glyph->advance.x >> 6) / 32.0f) << "character " << c;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    // A few known shapes: a wide M, a narrow i, a space.
    EXPECT_GT(font.GetAdvance('M'), font.GetAdvance('i'));
    EXPECT_GT(font.GetAdvance(' '), 0);
    EXPECT_FLOAT_EQ(font.TextWidth("Mi"), font.GetAdvance('M') + font.GetAdvance('i'));
}

TEST_F(FontTest, UnreadableFontFilesFail)
{
    TempDir dir;
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {dir.Write("notes.ttf", "this is not a font\n"), "The font file format is not recgonised\n"},
        {dir.File("missing.ttf"), "Error loading the font\n"},
    };
    for (const auto& c : cases) {
        Font unreadable;
        StderrCapture capture;
        // Load reports on stderr, and the text is compared exactly, down to the spelling and the
        // final newline.
        capture.Start();
        EXPECT_FALSE(unreadable.Load(c.path));
        EXPECT_EQ(capture.Stop(), c.message);
        // Nothing to draw with: printing must stay harmless.
        EXPECT_EQ(unreadable.PrintText("abc"), 1);
        EXPECT_FLOAT_EQ(unreadable.TextWidthOf("abc"), 0);
    }
}

TEST_F(FontTest, PrintRestoresEnablesAndKeepsTheBlendFunction)
{
    ASSERT_TRUE(font.Load(dejaVu));
    const GLenum caps[] = {GL_DEPTH_TEST, GL_LIGHTING, GL_TEXTURE_2D, GL_BLEND};
    // Both states are tried because a Print that simply left everything on, or everything off,
    // would pass one of them.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "all enabled" : "all disabled");
        for (GLenum cap : caps)
            on ? glEnable(cap) : glDisable(cap);
        // Unlike the enables, the blend function is not put back: Print replaces this pair with
        // its own, and callers find that one afterwards.
        glBlendFunc(GL_ONE, GL_ZERO);
        glDepthMask(GL_TRUE);
        EXPECT_EQ(font.Print("x%d", 1), 1);
        for (GLenum cap : caps)
            EXPECT_EQ(glIsEnabled(cap), on ? GL_TRUE : GL_FALSE) << "capability " << cap;
        GLint src = 0, dst = 0;
        glGetIntegerv(GL_BLEND_SRC, &src);
        glGetIntegerv(GL_BLEND_DST, &dst);
        EXPECT_EQ(src, GL_SRC_ALPHA);
        EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(FontTest, PrintedTextShowsTheTextColour)
{
    LoadDejaVu(40);
    StartAt(20, 60, 1, 0);
    font.PrintText("H%");
    const Box box = Lit(255, 0);
    ASSERT_GT(box.count, 100);
    // The glyphs start near the pen and sit on the baseline at y = 60.
    EXPECT_GE(box.left, 20);
    EXPECT_LE(box.left, 30);
    EXPECT_GE(box.bottom, 58);
    EXPECT_LE(box.bottom, 62);
    EXPECT_LE(box.right, 20 + font.TextWidthOf("H%") + 1);
}

TEST_F(FontTest, LaterLinesAreOnePointThreeScaleBelow)
{
    LoadDejaVu(20);
    StartAt(30, 90, 0, 1);
    font.PrintText("H");
    const Box one = Lit(0, 255);

    StartAt(30, 90, 0, 1);
    font.PrintText("\nH\n");
    const Box two = Lit(0, 255);
    ASSERT_GT(one.count, 20);
    // The drop of 26 is a whole number of pixels, so the moved H keeps its exact pixel count. A
    // scale with a fractional drop could change the smoothing and the count.
    EXPECT_EQ(two.count, one.count);
    EXPECT_NEAR(one.bottom - two.bottom, 26, 1); // 1.3 x 20
    EXPECT_EQ(two.left, one.left);
}

TEST_F(FontTest, LongAndNonAsciiTextIsSafe)
{
    LoadDejaVu(10);
    StartAt(10, 50, 1, 0);
    // Only codes 128 and above: nothing of them is drawn.
    font.PrintText("\xC3\xA9\xFF\x80");
    font.Print("%s", "\xE2\x82\xAC");
    EXPECT_EQ(Lit(255, 0).count, 0);

    const std::string longText(5000, 'W');
    // 10000 characters after formatting, far wider than the window, so only a few of them can
    // show.
    EXPECT_EQ(font.Print("%s%s", longText.c_str(), longText.c_str()), 1);
    EXPECT_GT(Lit(255, 0).count, 0);
    EXPECT_FLOAT_EQ(font.TextWidth("%s", longText.c_str()), 5000 * font.GetAdvance('W') * 10);
}
