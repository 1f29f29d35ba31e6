/*
 * Keeps a picture as a flat float array, four values a pixel, and fills or transforms it. New
 * sizes pass through Allocate, which swaps in a fresh array, while the other operations write into
 * the current one, so copies sharing that array see their changes. The noise functions build on
 * each other: a hash of grid points is smoothed, interpolated between points and summed in
 * octaves. Operations that would read pixels they have already overwritten work through a second
 * buffer or pick their copying order with care.
 */
#include "platform/Image.h"

#include "core/Report.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

// 8192 by 8192: far beyond any texture or height map the engine uses, and
// small enough that a hostile size in a file cannot exhaust memory.
// Largest pixel count an image may have.
static const size_t maxPixels = static_cast<size_t>(1) << 26;

namespace {

// Truncation toward zero that saturates instead of overflowing.
int TruncToInt(float v)
{
    // Only NaN differs from itself; it becomes 0.
    if (!(v == v))
        return 0;
    // 2147483520 is the largest float below 2^31. Larger values must not reach the cast, whose
    // result is undefined when it does not fit an int.
    if (v >= 2147483520.0f)
        return INT_MAX;
    if (v <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(v);
}

// A repeatable hash, not a random generator: the same point gives the same value on every call.
// Because of the factor 57, (x + 57, y) and (x, y + 1) share a value.
float NoiseAt(uint32_t x, uint32_t y)
{
    uint32_t n = y * 57u + x;
    n = n ^ (n << 13);
    // The mask keeps 31 bits, so m / 2^30 lies between 0 and 2 and the result between -1 and 1.
    // For x = y = 0, n is 0, m is 1376312589 and the result is about -0.28.
    uint32_t m = (n * (n * n * 15731u + 789221u) + 1376312589u) & 0x7FFFFFFFu;
    return static_cast<float>(1.0 - m / 1073741824.0);
}

} // namespace

Image::Image() : width(2), height(2), data(new float[16]())
{
    // The array starts zeroed, so setting each alpha to 1 makes the four pixels opaque black.
    for (int k = 0; k < 4; ++k)
        data[4 * k + 3] = 1.0f;
}

bool Image::ValidSize(int width, int height)
{
    // The sign tests come first because a negative int would turn into a huge size_t. 8192 by 8192
    // just passes, 8192 by 8193 does not.
    return width > 0 && height > 0 && static_cast<size_t>(width) * static_cast<size_t>(height) <= maxPixels;
}

bool Image::Allocate(int newWidth, int newHeight)
{
    if (!ValidSize(newWidth, newHeight)) {
        ReportLine("Invalid image size " + std::to_string(newWidth) + "x" + std::to_string(newHeight));
        return false;
    }
    // Both sides must be stored before the allocation, since PixelCount reads them.
    width = newWidth;
    height = newHeight;
    // A fresh array: copies that share the old one keep it. Not cleared:
    // its callers write every value.
    data.reset(new float[PixelCount() * 4]);
    return true;
}

// The caller must supply width * height * 4 bytes with alpha, or * 3 without; no length is passed
// that could be checked here.
int Image::FromBytes(int newWidth, int newHeight, bool hasAlpha, const unsigned char* bytes)
{
    if (!Allocate(newWidth, newHeight))
        return 0;
    // Each byte's value / 255, looked up rather than divided.
    static const std::array<float, 256> byteToFloat = [] {
        std::array<float, 256> table;
        for (int i = 0; i < 256; ++i)
            table[i] = i / 255.0f;
        return table;
    }();
    float* out = data.get();
    const size_t count = PixelCount();
    if (hasAlpha) {
        for (size_t i = 0; i < 4 * count; ++i)
            out[i] = byteToFloat[bytes[i]];
        return 1;
    }
    for (size_t k = 0; k < count; ++k) {
        const unsigned char* in = bytes + k * 3;
        out[4 * k] = byteToFloat[in[0]];
        out[4 * k + 1] = byteToFloat[in[1]];
        out[4 * k + 2] = byteToFloat[in[2]];
        out[4 * k + 3] = 1.0f;
    }
    return 1;
}

int Image::Create(int newWidth, int newHeight)
{
    if (!Allocate(newWidth, newHeight))
        return 0;
    float* out = data.get();
    const size_t count = PixelCount();
    // Allocate leaves the values uninitialised, so all four channels have to be written.
    for (size_t k = 0; k < count; ++k) {
        out[4 * k] = out[4 * k + 1] = out[4 * k + 2] = 0.0f;
        out[4 * k + 3] = 1.0f;
    }
    return 1;
}

int Image::Invert(bool alpha)
{
    float* p = data.get();
    const size_t count = PixelCount();
    const int channels = alpha ? 4 : 3;
    for (size_t k = 0; k < count; ++k)
        for (int c = 0; c < channels; ++c)
            p[4 * k + c] = 1.0f - p[4 * k + c];
    return 1;
}

// Limits the colours only and leaves alpha as it is. A NaN fails both comparisons and stays.
int Image::Clamp()
{
    float* p = data.get();
    const size_t count = PixelCount();
    for (size_t k = 0; k < count; ++k)
        for (int c = 0; c < 3; ++c) {
            float& v = p[4 * k + c];
            if (v > 1.0f)
                v = 1.0f;
            if (v < 0.0f)
                v = 0.0f;
        }
    return 1;
}

// Stretches the red channel to 0 to 1 and writes it to all three colours, so the result is grey;
// the old green and blue are lost and alpha stays. With reds from 0.2 to 0.6, a red of 0.4 becomes
// 0.5.
int Image::Normalize()
{
    float* p = data.get();
    const size_t count = PixelCount();
    float low = p[0], high = p[0];
    for (size_t k = 0; k < count; ++k) {
        if (p[4 * k] < low)
            low = p[4 * k];
        if (p[4 * k] > high)
            high = p[4 * k];
    }
    const float range = high - low;
    for (size_t k = 0; k < count; ++k) {
        float red = p[4 * k] - low;
        // A uniform channel has no range to stretch: it becomes 0.
        red = range > 0.0f ? red / range : 0.0f;
        p[4 * k] = p[4 * k + 1] = p[4 * k + 2] = red;
    }
    return 1;
}

float Image::Noise(int x, int y) const
{
    return NoiseAt(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}

// Weighted mean of a point and its eight neighbours: four corners at 1/16, four sides at 1/8 and
// the centre at 1/4. The weights add up to 1, so the range of the noise is kept.
float Image::SmoothNoise(int x, int y) const
{
    // Neighbours wrap like the noise's own arithmetic, never overflowing.
    const uint32_t ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
    const float corners =
        ((NoiseAt(ux + 1, uy + 1) + NoiseAt(ux + 1, uy - 1)) + NoiseAt(ux - 1, uy + 1)) + NoiseAt(ux - 1, uy - 1);
    const float sides = ((NoiseAt(ux + 1, uy) + NoiseAt(ux - 1, uy)) + NoiseAt(ux, uy + 1)) + NoiseAt(ux, uy - 1);
    return corners / 16.0f + (sides / 8.0f + NoiseAt(ux, uy) / 4.0f);
}

// Gives a at t = 0, b at t = 1 and the midpoint at t = 0.5. The curve is flat at both ends, so
// neighbouring cells join without a crease.
float Image::CosineInterpolate(float a, float b, float t) const
{
    const float f = (1.0f - cosf(t * 3.1415927f)) * 0.5f;
    return a * (1.0f - f) + b * f;
}

float Image::InterpolatedNoise(float x, float y) const
{
    // The whole part picks the grid cell and the rest the place inside it: x = 2.25 blends points
    // 2 and 3 with fx = 0.25.
    const int ix = TruncToInt(x), iy = TruncToInt(y);
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    // ix + 1 wraps in the noise's unsigned arithmetic.
    const int ix1 = static_cast<int>(static_cast<uint32_t>(ix) + 1u);
    const int iy1 = static_cast<int>(static_cast<uint32_t>(iy) + 1u);
    const float i1 = CosineInterpolate(SmoothNoise(ix, iy), SmoothNoise(ix1, iy), fx);
    const float i2 = CosineInterpolate(SmoothNoise(ix, iy1), SmoothNoise(ix1, iy1), fx);
    return CosineInterpolate(i1, i2, fy);
}

// Adds noise to the red already present, then copies red to green and blue. The frequency divides
// the coordinates, so smaller values give finer noise: 0.25 spans 4 grid cells across the image,
// and a factor of 0.5 makes that 8 in the next octave. Nothing is limited here, so values can
// leave 0 to 1 until Clamp or Normalize runs.
int Image::PerlinNoise(int octaves, float frequency, float amplitude, float frequencyFactor, float amplitudeFactor)
{
    float* p = data.get();
    float f = frequency, a = amplitude;
    for (int o = 0; o < octaves; ++o) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                p[4 * Index(x, y)] += InterpolatedNoise(x / (width * f), y / (height * f)) * a;
        f *= frequencyFactor;
        a *= amplitudeFactor;
    }
    const size_t count = PixelCount();
    for (size_t k = 0; k < count; ++k)
        p[4 * k + 1] = p[4 * k + 2] = p[4 * k];
    return 1;
}

int Image::Blur(int radius)
{
    if (radius < 0) {
        ReportLine("Blur radius must not be negative: " + std::to_string(radius));
        return 0;
    }
    // Radius 2 gives sigma 2. The weights then fall with plain distance, as sqrtf(kk) is |k|: 1,
    // 0.88 and 0.78 for k = 0, 1 and 2, before a common divisor that cancels out in sum /
    // weightSum.
    const float sigma = radius / 2.0f + 1.0f;
    // Weights further out than the image is long are never used.
    const int reach = std::min(radius, std::max(width, height) - 1);
    std::vector<float> weights(2 * static_cast<size_t>(reach) + 1);
    for (int k = -reach; k <= reach; ++k) {
        const float kk = static_cast<float>(k) * static_cast<float>(k);
        weights[k + reach] = radius == 0 ? 1.0f : expf(-sqrtf(kk) / (2.0f * sigma * sigma)) / (sigma * 6.2831855f);
    }

    float* p = data.get();
    std::vector<float> scratch(PixelCount() * 4);

    // One pass along the columns (vertical) or the rows, through scratch.
    auto pass = [&](bool vertical, bool skipTransparent) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 4; ++c) {
                    float sum = 0.0f, weightSum = 0.0f;
                    for (int k = -reach; k <= reach; ++k) {
                        const int xx = vertical ? x : x + k, yy = vertical ? y + k : y;
                        // Samples outside the image are left out of both sums, so the borders do
                        // not darken.
                        if (xx < 0 || xx >= width || yy < 0 || yy >= height)
                            continue;
                        const float* q = p + 4 * Index(xx, yy);
                        if (skipTransparent && c < 3 && q[3] == 0.0f)
                            continue;
                        sum += q[c] * weights[k + reach];
                        weightSum += weights[k + reach];
                    }
                    // The sum is 0 when every sample in reach was skipped as transparent; the
                    // colour then becomes 0. Even radius 0 therefore blackens fully transparent
                    // pixels.
                    scratch[4 * Index(x, y) + c] = weightSum != 0.0f ? sum / weightSum : 0.0f;
                }
        // Written back only after the whole pass, so that no pixel is computed from neighbours
        // already blurred in the same pass.
        std::copy(scratch.begin(), scratch.end(), p);
    };
    // A transparent neighbour lends no colour along the columns; along the
    // rows every neighbour counts.
    pass(true, true);
    pass(false, false);
    return 1;
}

int Image::Shift(int dx, int dy, Vector4 fill)
{
    // A shift by the whole size or more uncovers everything.
    dx = std::max(-width, std::min(width, dx));
    dy = std::max(-height, std::min(height, dy));
    float* p = data.get();
    const float fillValues[4] = {fill.x, fill.y, fill.z, fill.w};
    auto copyPixel = [p](size_t to, size_t from) { std::copy(p + 4 * from, p + 4 * from + 4, p + 4 * to); };
    auto fillPixel = [p, &fillValues](size_t at) { std::copy(fillValues, fillValues + 4, p + 4 * at); };

    // Positive dx moves the picture towards higher x. The copy runs in place, so each direction
    // reads a pixel before overwriting it: with width 4 and dx = 1, pixel 2 goes to 3, 1 to 2 and
    // 0 to 1, then pixel 0 is filled.
    for (int y = 0; y < height; ++y) {
        if (dx <= 0) {
            for (int x = 0; x < width + dx; ++x)
                copyPixel(Index(x, y), Index(x - dx, y));
            for (int x = width + dx; x < width; ++x)
                fillPixel(Index(x, y));
        } else {
            for (int x = width - dx - 1; x >= 0; --x)
                copyPixel(Index(x + dx, y), Index(x, y));
            for (int x = 0; x < dx; ++x)
                fillPixel(Index(x, y));
        }
    }
    // The second pass moves the rows that the first has already shifted, under the same ordering
    // rule.
    for (int x = 0; x < width; ++x) {
        if (dy <= 0) {
            for (int y = 0; y < height + dy; ++y)
                copyPixel(Index(x, y), Index(x, y - dy));
            for (int y = height + dy; y < height; ++y)
                fillPixel(Index(x, y));
        } else {
            for (int y = height - dy - 1; y >= 0; --y)
                copyPixel(Index(x, y + dy), Index(x, y));
            for (int y = 0; y < dy; ++y)
                fillPixel(Index(x, y));
        }
    }
    return 1;
}

namespace {

// Weight of one Combine pass; false for an unknown operation.
bool CombineFactor(int operation, const float* p, const float* q, float& factor)
{
    // p is the pixel of the image being changed and q that of the other one, whichever of the two
    // the factor will scale.
    switch (operation) {
    case 1: factor = 1.0f; return true;
    case 2: factor = p[3]; return true;
    case 3: factor = q[3]; return true;
    case 4: factor = 1.0f - p[3]; return true;
    case 5: factor = 1.0f - q[3]; return true;
    case 6: factor = (p[0] + p[1] + p[2]) / 3.0f; return true;
    case 7: factor = (q[0] + q[1] + q[2]) / 3.0f; return true;
    case 8: factor = 1.0f - (p[0] + p[1] + p[2]) / 3.0f; return true;
    case 9: factor = 1.0f - (q[0] + q[1] + q[2]) / 3.0f; return true;
    default: return false;
    }
}

} // namespace

int Image::Combine(int operation1, int operation2, const Image& other)
{
    // Results gather in a separate buffer because the other image may share this one's pixel
    // array.
    std::vector<float> sum(PixelCount() * 4, 0.0f);
    float* p = data.get();
    const float* o = other.GetData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x) / static_cast<float>(width);
            const float fy = static_cast<float>(y) / static_cast<float>(height);
            // Nearest-pixel lookup by relative position: from width 4 to width 2, x = 3 gives 0.75
            // * 2 = 1.5, so column 1. The minimum guards against rounding up to the width itself.
            const int qx = std::min(other.width - 1, TruncToInt(fx * static_cast<float>(other.width)));
            const int qy = std::min(other.height - 1, TruncToInt(fy * static_cast<float>(other.height)));
            const float* pp = p + 4 * Index(x, y);
            const float* qq = o + 4 * other.Index(qx, qy);
            float* acc = sum.data() + 4 * Index(x, y);
            const int operations[2] = {operation1, operation2};
            const float* sources[2] = {pp, qq};
            // Pass 0 scales this image's pixel, pass 1 the other's, and the results add up.
            // Operations 5 and 3 blend by the other's alpha: reds 0.8 and 0.4 with alpha 0.25 give
            // 0.8 * 0.75 + 0.4 * 0.25 = 0.7. Operation 0 leaves its image out.
            for (int pass = 0; pass < 2; ++pass) {
                if (operations[pass] == 0)
                    continue;
                float factor;
                if (!CombineFactor(operations[pass], pp, qq, factor)) {
                    ReportLine("Unknown texture operation");
                    continue;
                }
                for (int c = 0; c < 4; ++c)
                    acc[c] += sources[pass][c] * factor;
            }
        }
    const size_t count = PixelCount() * 4;
    // Unlike Clamp, this limits alpha as well.
    for (size_t i = 0; i < count; ++i) {
        float v = sum[i];
        if (v < 0.0f)
            v = 0.0f;
        if (v > 1.0f)
            v = 1.0f;
        p[i] = v;
    }
    return 1;
}
