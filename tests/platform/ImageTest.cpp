/*
 * Builds small float RGBA images, runs one image operation on each and compares single pixels with
 * values worked out in the test, to within 1e-6. MakeImage writes pixels straight into the buffer
 * that GetData returns, PixelAt reads them back by coordinate, and ExpectPixel compares all four
 * channels. The noise tests pin a few raw values first; the smoothed, interpolated and Perlin
 * results are then checked against formulas built on the image's own lower-level functions.
 * Refusals are checked through the return value 0, the text on stderr and the untouched image.
 */
#include "platform/Image.h"

#include "tests/support/TestSupport.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using testsupport::StderrCapture;

namespace {

// Four floats in the same order as one pixel in the image buffer.
struct Rgba {
    float r, g, b, a;
};

// An image of the given pixels in row order.
Image MakeImage(int width, int height, const std::vector<Rgba>& pixels)
{
    // The list may hold at most width * height pixels, because the loop below runs over the list
    // and not over the image. A shorter list leaves the remaining pixels as Create filled them,
    // opaque black.
    Image image;
    image.Create(width, height);
    float* p = image.GetData();
    for (size_t k = 0; k < pixels.size(); ++k) {
        p[4 * k] = pixels[k].r;
        p[4 * k + 1] = pixels[k].g;
        p[4 * k + 2] = pixels[k].b;
        p[4 * k + 3] = pixels[k].a;
    }
    return image;
}

Rgba PixelAt(const Image& image, int x, int y)
{
    // Four floats per pixel, rows one after another: in an image 3 wide, pixel (1, 2) starts at
    // float 4 * (2 * 3 + 1) = 28. Coordinates are not checked, so callers must stay inside the
    // image.
    const float* p = image.GetData() + 4 * (y * image.GetWidth() + x);
    return Rgba{p[0], p[1], p[2], p[3]};
}

void ExpectPixel(const Image& image, int x, int y, Rgba want, const std::string& where = "")
{
    const Rgba got = PixelAt(image, x, y);
    // A failure is reported at the lines below whichever test called, so the trace carries the
    // coordinates and the caller's label.
    SCOPED_TRACE(where + " pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    EXPECT_NEAR(got.r, want.r, 1e-6);
    EXPECT_NEAR(got.g, want.g, 1e-6);
    EXPECT_NEAR(got.b, want.b, 1e-6);
    EXPECT_NEAR(got.a, want.a, 1e-6);
}

} // namespace

TEST(Image, NewImageIsTwoByTwoOf32Bits)
{
    Image image;
    EXPECT_EQ(image.GetWidth(), 2);
    EXPECT_EQ(image.GetHeight(), 2);
    EXPECT_EQ(image.GetBitsPerPixel(), 32);
    ASSERT_NE(image.GetData(), nullptr);
}

TEST(Image, FromBytesWithAndWithoutAlpha)
{
    // Three bytes per pixel here, and alpha is filled in as 1. Bytes are divided by 255, so 51
    // becomes 0.2 and 102 becomes 0.4.
    const unsigned char rgb[] = {255, 0, 51, 0, 255, 102};
    Image image;
    ASSERT_EQ(image.FromBytes(2, 1, false, rgb), 1);
    EXPECT_EQ(image.GetWidth(), 2);
    EXPECT_EQ(image.GetHeight(), 1);
    ExpectPixel(image, 0, 0, {1, 0, 0.2f, 1});
    ExpectPixel(image, 1, 0, {0, 1, 0.4f, 1});

    // The same object is loaded again with another shape and four bytes per pixel; the last byte
    // of each is alpha, so 102 gives 0.4.
    const unsigned char rgba[] = {0, 51, 255, 0, 255, 255, 255, 102};
    ASSERT_EQ(image.FromBytes(1, 2, true, rgba), 1);
    ExpectPixel(image, 0, 0, {0, 0.2f, 1, 0});
    ExpectPixel(image, 0, 1, {1, 1, 1, 0.4f});
}

TEST(Image, CreateFillsOpaqueBlack)
{
    Image image;
    ASSERT_EQ(image.Create(2, 3), 1);
    EXPECT_EQ(image.GetWidth(), 2);
    EXPECT_EQ(image.GetHeight(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            ExpectPixel(image, x, y, {0, 0, 0, 1});
}

TEST(Image, BadSizesAreRefusedAndLeaveTheImage)
{
    // Besides zero and negative sides there are sizes whose product is too large: 65535 * 65535 is
    // 4294836225, which fits 32 unsigned bits but not an int, and that is before counting four
    // floats per pixel.
    const struct {
        int width, height;
    } cases[] = {{0, 4}, {4, 0}, {-1, 4}, {4, -3}, {INT_MAX, INT_MAX}, {65535, 65535}};
    // Enough for a single pixel, so FromBytes has to refuse the bad size before it reads any
    // source data.
    const unsigned char bytes[4] = {1, 2, 3, 4};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Image image;
        image.Create(1, 1);
        // The pointer is compared afterwards to show that a refused call keeps the old buffer
        // instead of allocating an equal one.
        const float* before = image.GetData();
        StderrCapture capture;
        capture.Start();
        EXPECT_EQ(image.Create(c.width, c.height), 0);
        EXPECT_EQ(image.FromBytes(c.width, c.height, true, bytes), 0);
        // Create and FromBytes print the same message, so the captured text is this line twice.
        const std::string line =
            "Invalid image size " + std::to_string(c.width) + "x" + std::to_string(c.height) + "\n";
        EXPECT_EQ(capture.Stop(), line + line);
        EXPECT_EQ(image.GetWidth(), 1);
        EXPECT_EQ(image.GetHeight(), 1);
        EXPECT_EQ(image.GetData(), before);
    }
}

TEST(Image, CopySurvivesReloadOfTheOriginal)
{
    Image original = MakeImage(2, 1, {{0.25f, 0.5f, 0.75f, 1}, {1, 0, 0, 0.5f}});
    Image copy = original;
    EXPECT_EQ(copy.GetData(), original.GetData()); // copies share their pixels

    // One pixel without alpha. Loading it must give the original a new buffer, since writing into
    // the shared one would change the copy as well.
    const unsigned char bytes[] = {0, 0, 0};
    original.FromBytes(1, 1, false, bytes);
    ExpectPixel(copy, 0, 0, {0.25f, 0.5f, 0.75f, 1}, "after FromBytes");
    ExpectPixel(copy, 1, 0, {1, 0, 0, 0.5f}, "after FromBytes");
    // Create has to let go of the buffer in the same way; the copy keeps its width of 2 as well as
    // its pixels.
    original.Create(3, 3);
    ExpectPixel(copy, 1, 0, {1, 0, 0, 0.5f}, "after Create");
    EXPECT_EQ(copy.GetWidth(), 2);
}

TEST(Image, NoiseValues)
{
    // Noise depends only on the coordinates, so fixed values can be pinned. (1, 0) and (0, 1)
    // differ, which would expose swapped axes.
    const struct {
        int x, y;
        float value;
    } cases[] = {{0, 0, -0.28179097f}, {1, 0, -0.22637305f}, {0, 1, 0.20434399f}};
    Image image;
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(image.Noise(c.x, c.y), c.value) << c.x << ", " << c.y;
}

TEST(Image, NoiseStaysWithinRangeAtExtremeCoordinates)
{
    // The lattice arithmetic wraps; the sanitizer build checks for overflow.
    Image image;
    // SmoothNoise also reads the neighbours at x - 1, x + 1, y - 1 and y + 1, so at INT_MIN and
    // INT_MAX even the neighbour coordinates have to wrap.
    const int coords[] = {INT_MIN, -1, 0, 1, INT_MAX};
    for (int x : coords)
        for (int y : coords) {
            const float n = image.Noise(x, y);
            // The range is open below and closed above: -1 itself must not occur, while 1 may.
            EXPECT_GT(n, -1.0f);
            EXPECT_LE(n, 1.0f);
            EXPECT_TRUE(std::isfinite(image.SmoothNoise(x, y)));
        }
    // 3e9 lies beyond INT_MAX, 2147483647, where a plain conversion from float to int is
    // undefined, so such coordinates need handling before they become lattice positions.
    EXPECT_TRUE(std::isfinite(image.InterpolatedNoise(3e9f, -3e9f)));
}

TEST(Image, SmoothNoiseWeightsTheNeighbourhood)
{
    Image image;
    const int x = 5, y = -3;
    // Sums are taken in double so that rounding in the test itself stays well below the tolerance.
    auto n = [&image](int a, int b) { return static_cast<double>(image.Noise(a, b)); };
    const double corners = n(x + 1, y + 1) + n(x + 1, y - 1) + n(x - 1, y + 1) + n(x - 1, y - 1);
    const double sides = n(x + 1, y) + n(x - 1, y) + n(x, y + 1) + n(x, y - 1);
    // The weights add up to 1: four corners at 1/16, four sides at 1/8 and the centre at 1/4.
    EXPECT_NEAR(image.SmoothNoise(x, y), corners / 16 + sides / 8 + n(x, y) / 4, 1e-6);
}

TEST(Image, CosineInterpolate)
{
    // The weight of b is (1 - cos(pi * t)) / 2. At t = 0.5 that is one half, so 2 and 6 give 4; at
    // t = 0.25 it is (1 - 0.70710678) / 2 = 0.14644661, less than the 0.25 of a straight line.
    const struct {
        float a, b, t, want;
    } cases[] = {{2, 6, 0, 2}, {2, 6, 1, 6}, {2, 6, 0.5f, 4}, {-1, 1, 0.5f, 0}, {0, 1, 0.25f, 0.14644661f}};
    Image image;
    for (const auto& c : cases)
        EXPECT_NEAR(image.CosineInterpolate(c.a, c.b, c.t), c.want, 1e-6) << c.a << " " << c.b << " " << c.t;
}

TEST(Image, InterpolatedNoiseTruncatesTowardZero)
{
    Image image;
    // On the lattice it is the smoothed noise.
    EXPECT_NEAR(image.InterpolatedNoise(3, 4), image.SmoothNoise(3, 4), 1e-6);
    // -0.5 truncates to 0 with a fraction of -0.5, halfway between 0 and 1.
    const float halfway = (image.SmoothNoise(0, 0) + image.SmoothNoise(1, 0)) / 2;
    // The cosine weight is the same for -0.5 and 0.5, and both truncate to cell 0, so the two
    // calls agree. Rounding down would instead blend the values at -1 and 0.
    EXPECT_NEAR(image.InterpolatedNoise(-0.5f, 0), halfway, 1e-6);
    EXPECT_NEAR(image.InterpolatedNoise(0.5f, 0), halfway, 1e-6);
}

TEST(Image, PerlinNoiseAddsToRedAndCopiesIt)
{
    // Only pixel (0, 0) has red and a different alpha, which shows that noise is added to the old
    // red and that alpha is left alone.
    Image image = MakeImage(2, 2, {{0.5f, 0, 0, 0.25f}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}});
    // The last two arguments scale f and a from one octave to the next: 0.5 * 0.5 = 0.25 and 2 *
    // 0.25 = 0.5.
    ASSERT_EQ(image.PerlinNoise(2, 0.5f, 2.0f, 0.5f, 0.25f), 1);
    // Octave 1: f 0.5, a 2; octave 2: f 0.25, a 0.5. Samples at x / (2 f).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            // Pixel (1, 1) samples the noise at (1, 1) in the first octave and at (2, 2) in the
            // second. The sum is not clamped, so negative reds are expected as they come.
            float red = (x == 0 && y == 0) ? 0.5f : 0.0f;
            red += image.InterpolatedNoise(x / 1.0f, y / 1.0f) * 2.0f;
            red += image.InterpolatedNoise(x / 0.5f, y / 0.5f) * 0.5f;
            ExpectPixel(image, x, y, {red, red, red, (x == 0 && y == 0) ? 0.25f : 1.0f});
        }
}

TEST(Image, BlurZeroKeepsOpaquePixelsAndBlanksTransparentOnes)
{
    Image image =
        MakeImage(2, 2, {{0.1f, 0.2f, 0.3f, 1}, {0.4f, 0.5f, 0.6f, 0}, {0.7f, 0.8f, 0.9f, 0.5f}, {1, 1, 1, 1}});
    // With radius 0 each pixel has itself as its only contributor. Alpha 0 lends nothing, so that
    // pixel loses its colour too, while alpha 0.5 counts in full and the pixel keeps its values.
    ASSERT_EQ(image.Blur(0), 1);
    ExpectPixel(image, 0, 0, {0.1f, 0.2f, 0.3f, 1});
    ExpectPixel(image, 1, 0, {0, 0, 0, 0});
    ExpectPixel(image, 0, 1, {0.7f, 0.8f, 0.9f, 0.5f});
    ExpectPixel(image, 1, 1, {1, 1, 1, 1});
}

TEST(Image, BlurOneByHand)
{
    // Radius 1: sigma 1.5, weights e, 1, e with e = exp(-1 / 4.5).
    const float e = std::exp(-1.0f / 4.5f);
    // The divisor is the sum of the weights that fall inside the image. With e about 0.8007, a
    // border pixel has two contributors and divides by 1.8007; the middle one has three and
    // divides by 2.6015.
    const float edge = 1 + e, middle = 1 + 2 * e;

    // A single red dot in the middle spreads over both passes.
    // clang-format off
    Image dot = MakeImage(3, 3, {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1},
                                 {0, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 1},
                                 {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}});
    // clang-format on
    ASSERT_EQ(dot.Blur(1), 1);
    // Each value is the product of the two passes. A corner gets e / edge from both, about 0.4447
    // * 0.4447 = 0.198; a side gets e / edge in one and 1 / middle in the other; the centre gets 1
    // / middle twice, about 0.148.
    const float reds[3][3] = {{e * e / (edge * edge), e / edge / middle, e * e / (edge * edge)},
                              {e / edge / middle, 1 / (middle * middle), e / edge / middle},
                              {e * e / (edge * edge), e / edge / middle, e * e / (edge * edge)}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            ExpectPixel(dot, x, y, {reds[y][x], 0, 0, 1}, "dot");

    // The column pass lends no colour from a transparent pixel; the row pass
    // counts every pixel, so the transparent column darkens its neighbours.
    // clang-format off
    Image column = MakeImage(3, 3, {{1, 0, 0, 0}, {1, 0, 0, 1}, {1, 0, 0, 1},
                                    {1, 0, 0, 0}, {1, 0, 0, 1}, {1, 0, 0, 1},
                                    {1, 0, 0, 0}, {1, 0, 0, 1}, {1, 0, 0, 1}});
    // clang-format on
    ASSERT_EQ(column.Blur(1), 1);
    // After the column pass column 0 is all zero and the others are still (1, 0, 0, 1). The row
    // pass then gives e / edge = 0.445 in column 0 and (1 + e) / middle = 0.692 in column 1;
    // column 2 is out of reach of the zeros and stays 1.
    for (int y = 0; y < 3; ++y) {
        ExpectPixel(column, 0, y, {e / edge, 0, 0, e / edge}, "column");
        ExpectPixel(column, 1, y, {(1 + e) / middle, 0, 0, (1 + e) / middle}, "column");
        ExpectPixel(column, 2, y, {1, 0, 0, 1}, "column");
    }

    // Images that are not square blur in row order: a row and a column.
    const float line[3] = {1 / edge, e / middle, 0};
    // In an image one pixel thick, the pass across the thin side sees just the pixel itself and
    // changes nothing, so a single pass shows: 1 / edge, then e / middle, then 0 beyond the
    // radius.
    Image row = MakeImage(3, 1, {{1, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}});
    Image upright = MakeImage(1, 3, {{1, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}});
    ASSERT_EQ(row.Blur(1), 1);
    ASSERT_EQ(upright.Blur(1), 1);
    for (int i = 0; i < 3; ++i) {
        ExpectPixel(row, i, 0, {line[i], 0, 0, 1}, "row");
        ExpectPixel(upright, 0, i, {line[i], 0, 0, 1}, "column of one");
    }
}

TEST(Image, BlurRadiusOutsideTheImage)
{
    Image image = MakeImage(3, 2, {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {1, 0, 1, 1}});
    StderrCapture capture;
    capture.Start();
    // A negative radius is refused before any pixel changes, and the message names the radius.
    EXPECT_EQ(image.Blur(-2), 0);
    EXPECT_EQ(capture.Stop(), "Blur radius must not be negative: -2\n");
    ExpectPixel(image, 0, 0, {1, 0, 0, 1}, "unchanged");

    // With this radius, sums such as radius + 1 do not fit an int, and the kernel reaches far past
    // every border. Exact colours are not pinned: weighted averages of values from 0 to 1 must
    // stay in that range, and alpha stays 1 because every pixel is opaque.
    ASSERT_EQ(image.Blur(INT_MAX), 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const Rgba p = PixelAt(image, x, y);
            for (float v : {p.r, p.g, p.b})
                EXPECT_TRUE(v >= 0 && v <= 1) << v;
            EXPECT_NEAR(p.a, 1, 1e-6);
        }
}

TEST(Image, ShiftThreeByThree)
{
    // No shift, single steps each way, diagonals, a shift by the full size (3, 0), which uncovers
    // everything, shifts beyond it, and the int limits.
    const struct {
        int dx, dy;
    } cases[] = {{0, 0},  {1, 0}, {-1, 0}, {0, 1}, {0, -1},  {2, -1},
                 {-2, 2}, {3, 0}, {0, -3}, {7, 1}, {-1, -9}, {INT_MAX, INT_MIN}};
    const Rgba fill{0.5f, 0.25f, 0.125f, 0.75f};
    for (const auto& c : cases) {
        // Each pixel gets its own red, k / 10, so a wrong source pixel is visible in the result.
        std::vector<Rgba> pixels;
        for (int k = 0; k < 9; ++k)
            pixels.push_back({k / 10.0f, 0, 0, 1});
        Image image = MakeImage(3, 3, pixels);
        ASSERT_EQ(image.Shift(c.dx, c.dy, Vector4(fill.r, fill.g, fill.b, fill.a)), 1);
        const std::string where = "shift " + std::to_string(c.dx) + ", " + std::to_string(c.dy);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                // Content moves by (dx, dy); what is uncovered takes fill.
                const long long fromX = x - static_cast<long long>(c.dx), fromY = y - static_cast<long long>(c.dy);
                // For a shift of (2, -1), pixel (2, 0) comes from (0, 1), entry 3 with red 0.3,
                // while (0, 0) would come from (-2, 1) and takes fill. The subtraction is done in
                // long long because y - INT_MIN does not fit an int.
                const bool inside = fromX >= 0 && fromX < 3 && fromY >= 0 && fromY < 3;
                ExpectPixel(image, x, y, inside ? pixels[fromY * 3 + fromX] : fill, where);
            }
    }
}

TEST(Image, NormalizeStretchesRed)
{
    // Red runs from 0.2 to 0.6 and is stretched to 0 to 1. Green and blue are overwritten with the
    // new red, whatever they held, and alpha is kept.
    Image image = MakeImage(2, 1, {{0.2f, 0.9f, 0.9f, 0.5f}, {0.6f, 0, 0, 1}});
    ASSERT_EQ(image.Normalize(), 1);
    ExpectPixel(image, 0, 0, {0, 0, 0, 0.5f});
    ExpectPixel(image, 1, 0, {1, 1, 1, 1});

    // Equal reds leave a range of 0, which cannot be divided by; the colour has to come out black
    // and not NaN.
    Image uniform = MakeImage(2, 1, {{0.3f, 1, 1, 1}, {0.3f, 0, 0, 1}});
    ASSERT_EQ(uniform.Normalize(), 1);
    ExpectPixel(uniform, 0, 0, {0, 0, 0, 1});
    ExpectPixel(uniform, 1, 0, {0, 0, 0, 1});
}

TEST(Image, InvertAndClamp)
{
    // The steps build on each other. Invert is 1 - v without clamping, so 1.5 becomes -0.5; the
    // second call restores the colours and turns alpha 0.25 into 0.75; only Clamp brings the
    // values back to 0 to 1.
    Image image = MakeImage(2, 1, {{0.25f, 1.5f, -0.5f, 0.25f}, {0, 1, 0.5f, 1}});
    image.Invert(false);
    ExpectPixel(image, 0, 0, {0.75f, -0.5f, 1.5f, 0.25f}, "invert colour");
    image.Invert(true);
    ExpectPixel(image, 0, 0, {0.25f, 1.5f, -0.5f, 0.75f}, "invert all");
    image.Clamp();
    ExpectPixel(image, 0, 0, {0.25f, 1, 0, 0.75f}, "clamp");
    ExpectPixel(image, 1, 0, {0, 1, 0.5f, 0}, "clamp");
}

TEST(Image, CombineOperations)
{
    // The result is p times a weight chosen by op1 plus q times a weight chosen by op2. Code 0
    // weighs 0 and 1 weighs 1; 2 is p's alpha, 0.25, and 4 is one minus it, 0.75; 3 and 5 both
    // come to 0.5 with these pixels.
    const Rgba p{0.2f, 0.4f, 0.6f, 0.25f};
    const Rgba q{0.8f, 0.5f, 0.2f, 0.5f};
    // The mean of red, green and blue: 0.4 for p and 0.5 for q. Codes 6 and 7 weigh by these, 8
    // and 9 by one minus them, and alpha is scaled by the same weight as the colours.
    const float pGrey = (0.2f + 0.4f + 0.6f) / 3, qGrey = 0.5f;
    const struct {
        int op1, op2;
        Rgba want;
    } cases[] = {
        // clang-format off
        {1, 0, p},
        {0, 1, q},
        {1, 1, {1, 0.9f, 0.8f, 0.75f}},
        {2, 4, {0.2f * 0.25f + 0.8f * 0.75f, 0.4f * 0.25f + 0.5f * 0.75f, 0.6f * 0.25f + 0.2f * 0.75f, 0.25f * 0.25f + 0.5f * 0.75f}},
        {3, 5, {0.2f * 0.5f + 0.8f * 0.5f, 0.4f * 0.5f + 0.5f * 0.5f, 0.6f * 0.5f + 0.2f * 0.5f, 0.25f * 0.5f + 0.5f * 0.5f}},
        {6, 0, {0.2f * pGrey, 0.4f * pGrey, 0.6f * pGrey, 0.25f * pGrey}},
        {0, 7, {0.8f * qGrey, 0.5f * qGrey, 0.2f * qGrey, 0.5f * qGrey}},
        {8, 9, {0.2f * (1 - pGrey) + 0.8f * (1 - qGrey), 0.4f * (1 - pGrey) + 0.5f * (1 - qGrey),
                0.6f * (1 - pGrey) + 0.2f * (1 - qGrey), 0.25f * (1 - pGrey) + 0.5f * (1 - qGrey)}},
        {0, 0, {0, 0, 0, 0}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Built anew for each case because Combine writes its result into the image it is called
        // on.
        Image image = MakeImage(1, 1, {p});
        const Image other = MakeImage(1, 1, {q});
        ASSERT_EQ(image.Combine(c.op1, c.op2, other), 1);
        ExpectPixel(image, 0, 0, c.want, "operations " + std::to_string(c.op1) + ", " + std::to_string(c.op2));
    }

    // 1 + 1 would be 2 in every channel, alpha included.
    Image white = MakeImage(1, 1, {{1, 1, 1, 1}});
    white.Combine(1, 1, MakeImage(1, 1, {{1, 1, 1, 1}}));
    ExpectPixel(white, 0, 0, {1, 1, 1, 1}, "sum clamped");
}

TEST(Image, CombineResamplesTheOtherImage)
{
    // Reds of k / 16 are exact in binary and differ for each pixel, so they identify the pixel
    // that was sampled.
    std::vector<Rgba> sixteen;
    for (int k = 0; k < 16; ++k)
        sixteen.push_back({k / 16.0f, 0, 0, 1});
    const Image big = MakeImage(4, 4, sixteen);

    // Down: pixel (x, y) of 2 by 2 takes (2x, 2y) of 4 by 4.
    Image small = MakeImage(2, 2, std::vector<Rgba>(4, {0, 0, 0, 0}));
    // Codes 0 and 1 drop the image's own pixel and take the other's in full, which leaves the bare
    // sampling. Pixel (1, 1) takes entry 2 * 4 + 2 = 10, red 0.625.
    small.Combine(0, 1, big);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            ExpectPixel(small, x, y, sixteen[(2 * y) * 4 + 2 * x], "down");

    // Up: pixel (x, y) of 8 by 8 takes (x / 2, y / 2).
    Image large;
    large.Create(8, 8);
    large.Combine(0, 1, big);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ExpectPixel(large, x, y, sixteen[(y / 2) * 4 + x / 2], "up");

    // Three by three from 4 by 4: trunc(x / 3 * 4) = 0, 1, 2.
    Image odd;
    odd.Create(3, 3);
    // 2 / 3 * 4 is 2.67 and truncates to 2, so the last row and column of the larger image are not
    // used.
    odd.Combine(0, 1, big);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            ExpectPixel(odd, x, y, sixteen[y * 4 + x], "three");
}

TEST(Image, CombineReportsUnknownOperationsPerPixel)
{
    Image image = MakeImage(2, 1, {{0.1f, 0.1f, 0.1f, 1}, {0.2f, 0.2f, 0.2f, 1}});
    const Image other = MakeImage(1, 1, {{0.5f, 0.5f, 0.5f, 0.5f}});
    StderrCapture capture;
    capture.Start();
    // 12 is no known operation. It is reported once for each of the two pixels and contributes
    // nothing, so what remains is the other image's single pixel, which both positions sample.
    image.Combine(12, 1, other);
    EXPECT_EQ(capture.Stop(), "Unknown texture operation\nUnknown texture operation\n");
    ExpectPixel(image, 0, 0, {0.5f, 0.5f, 0.5f, 0.5f});
    ExpectPixel(image, 1, 0, {0.5f, 0.5f, 0.5f, 0.5f});
}
