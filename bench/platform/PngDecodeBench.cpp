// The PNG reader beside libpng on the same files: each side decodes an RGBA
// file to float pixels from 0 to 1 (libpng's bytes divided by 255, as the
// reader's are). The rounds alternate the two sides and the figure is the
// ratio reader / libpng of each round, its min and median.
//
//   bench_png_decode                       both sides, 1024 and 2048 pixels square
//   bench_png_decode write <file> <side>   only writes the test image
//   bench_png_decode reader|libpng <file> <count>
//                                          decodes the file count times (for
//                                          timing whole processes)
//
// The images are written here with libpng from generated pixels (gradients,
// waves, flat panels, soft shapes and a little noise), in bands of rows that
// use each of the five filter types in turn and libpng's own choice.
#include "platform/ImageReaders.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <png.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// Deterministic noise of -4 to 3.
struct Noise {
    uint32_t state = 12345;
    int Next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>(state >> 29) - 4;
    }
};

int Clamp255(double v)
{
    return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v);
}

std::vector<unsigned char> Pixels(int side)
{
    std::vector<unsigned char> rgba(static_cast<size_t>(side) * side * 4);
    Noise noise;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double u = static_cast<double>(x) / side, v = static_cast<double>(y) / side;
            unsigned char* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
            const bool panel = ((x / 96) + (y / 64)) % 4 == 0;
            if (panel) {
                // Flat user-interface panels with a one-pixel border.
                const bool border = x % 96 == 0 || y % 64 == 0;
                p[0] = border ? 40 : 200;
                p[1] = border ? 40 : 190;
                p[2] = border ? 60 : 170;
                p[3] = 255;
                continue;
            }
            const double wave = std::sin(u * 23.0 + std::cos(v * 7.0) * 3.0) * std::cos(v * 17.0);
            const double dx = u - 0.6, dy = v - 0.4;
            const double blob = std::exp(-(dx * dx + dy * dy) * 18.0);
            p[0] = static_cast<unsigned char>(Clamp255(255 * u * (0.6 + 0.4 * wave) + noise.Next()));
            p[1] = static_cast<unsigned char>(Clamp255(255 * v * 0.8 + 60 * blob + noise.Next()));
            p[2] = static_cast<unsigned char>(Clamp255(128 + 100 * wave + noise.Next()));
            p[3] = static_cast<unsigned char>(Clamp255(255 * (0.3 + 0.7 * blob) + noise.Next()));
        }
    }
    return rgba;
}

bool WritePng(const std::string& path, int side)
{
    const std::vector<unsigned char> rgba = Pixels(side);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Every filter allowed from the start, so that each band may pick any.
    png_set_filter(png, 0, PNG_ALL_FILTERS);
    png_write_info(png, info);
    // libpng's choice first: the rows it needs for the others are made then.
    const int bandFilters[] = {PNG_ALL_FILTERS, PNG_FILTER_NONE, PNG_FILTER_SUB,
                               PNG_FILTER_UP,   PNG_FILTER_AVG,  PNG_FILTER_PAETH};
    const int bandRows = 16;
    for (int y = 0; y < side; ++y) {
        if (y % bandRows == 0)
            png_set_filter(png, 0, bandFilters[(y / bandRows) % 6]);
        png_write_row(png, &rgba[static_cast<size_t>(y) * side * 4]);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// How many rows of the file use each filter type, from its inflated data.
std::vector<int> FilterCounts(const std::string& bytes, int side)
{
    std::string idat;
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const size_t length = (static_cast<size_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        if (std::memcmp(p + 4, "IDAT", 4) == 0)
            idat.append(bytes, at + 8, length);
        at += 12 + length;
    }
    const size_t rowSize = 1 + 4 * static_cast<size_t>(side);
    std::vector<unsigned char> rows(rowSize * side);
    uLongf size = rows.size();
    std::vector<int> counts(5);
    if (uncompress(rows.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), idat.size()) != Z_OK)
        return counts;
    for (int r = 0; r < side; ++r)
        if (rows[r * rowSize] < 5)
            ++counts[rows[r * rowSize]];
    return counts;
}

struct LibpngImage {
    int width = 0, height = 0;
    std::unique_ptr<float[]> data;
};

// libpng's decode of an 8-bit RGBA file, then its bytes as floats.
bool LibpngDecode(FILE* file, LibpngImage& out)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::unique_ptr<unsigned char[]> bytes;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGBA || png_get_bit_depth(png, info) != 8)
        png_error(png, "not 8-bit RGBA");
    const size_t rowBytes = png_get_rowbytes(png, info);
    bytes.reset(new unsigned char[rowBytes * height]);
    rows.resize(height);
    for (int y = 0; y < height; ++y)
        rows[y] = bytes.get() + y * rowBytes;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    const size_t channels = static_cast<size_t>(width) * height * 4;
    out.width = width;
    out.height = height;
    out.data.reset(new float[channels]);
    float* f = out.data.get();
    const unsigned char* b = bytes.get();
    for (size_t i = 0; i < channels; ++i)
        f[i] = b[i] / 255.0f;
    return true;
}

// Decodes from file and closes it; false also when file is null.
bool LibpngDecodeAndClose(FILE* file, LibpngImage& out)
{
    if (!file)
        return false;
    const bool ok = LibpngDecode(file, out);
    std::fclose(file);
    return ok;
}

bool LibpngFromFile(const std::string& path)
{
    LibpngImage image;
    return LibpngDecodeAndClose(std::fopen(path.c_str(), "rb"), image);
}

bool LibpngInMemory(const std::string& bytes)
{
    LibpngImage image;
    return LibpngDecodeAndClose(fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb"), image);
}

bool ReaderFromFile(const std::string& path)
{
    Image image;
    return LoadPNG(image, TextureRequest(path, 0));
}

bool ReaderInMemory(const std::string& bytes)
{
    Image image;
    return DecodePNG(image, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "bench");
}

// Both sides give the same floats, bit for bit.
bool SamePixels(const std::string& path)
{
    Image image;
    LibpngImage other;
    if (!LibpngDecodeAndClose(std::fopen(path.c_str(), "rb"), other) || !LoadPNG(image, TextureRequest(path, 0)))
        return false;
    return image.GetWidth() == other.width && image.GetHeight() == other.height &&
           std::memcmp(image.GetData(), other.data.get(), sizeof(float) * 4 * other.width * other.height) == 0;
}

template <typename Decode> double Seconds(Decode decode, int count)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        if (!decode()) {
            std::fprintf(stderr, "decode failed\n");
            std::exit(1);
        }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Alternating rounds, the side that goes first swapping each round.
template <typename Reader, typename Libpng> void Compare(const char* what, int side, Reader reader, Libpng libpng)
{
    const int rounds = 11;
    // About a quarter of a second per side and round.
    const double once = Seconds(libpng, 1);
    const int count = std::max(1, static_cast<int>(0.25 / std::max(once, 1e-6)));
    Seconds(reader, count);
    std::vector<double> ratios, readerTimes, libpngTimes;
    for (int round = 0; round < rounds; ++round) {
        double r, l;
        if (round % 2 == 0) {
            r = Seconds(reader, count);
            l = Seconds(libpng, count);
        } else {
            l = Seconds(libpng, count);
            r = Seconds(reader, count);
        }
        ratios.push_back(r / l);
        readerTimes.push_back(r / count);
        libpngTimes.push_back(l / count);
    }
    std::printf("%dx%d %s: reader %.2f ms, libpng %.2f ms (medians of %d decodes a round); "
                "ratio reader / libpng over %d rounds: min %.3f median %.3f\n",
                side, side, what, Median(readerTimes) * 1e3, Median(libpngTimes) * 1e3, count, rounds,
                *std::min_element(ratios.begin(), ratios.end()), Median(ratios));
}

int Usage()
{
    std::fprintf(stderr, "usage: bench_png_decode [write <file> <side> | reader|libpng <file> <count>]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4) {
        const std::string mode = argv[1], path = argv[2];
        const int n = std::atoi(argv[3]);
        if (n <= 0)
            return Usage();
        if (mode == "write")
            return WritePng(path, n) ? 0 : 1;
        if (mode == "reader")
            return Seconds([&path]() { return ReaderFromFile(path); }, n) >= 0 ? 0 : 1;
        if (mode == "libpng")
            return Seconds([&path]() { return LibpngFromFile(path); }, n) >= 0 ? 0 : 1;
        return Usage();
    }
    if (argc != 1)
        return Usage();

    testsupport::TempDir dir;
    for (int side : {1024, 2048}) {
        const std::string path = dir.File("bench" + std::to_string(side) + ".png");
        if (!WritePng(path, side)) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            return 1;
        }
        const std::string bytes = testsupport::ReadFile(path);
        const std::vector<int> filters = FilterCounts(bytes, side);
        std::printf("%dx%d: %zu bytes (%.1f%% of the pixels' bytes); rows by filter 0-4: %d %d %d %d %d\n", side, side,
                    bytes.size(), 100.0 * bytes.size() / (4.0 * side * side), filters[0], filters[1], filters[2],
                    filters[3], filters[4]);
        if (!SamePixels(path)) {
            std::fprintf(stderr, "the reader and libpng decode %s differently\n", path.c_str());
            return 1;
        }
        Compare(
            "from the file", side, [&path]() { return ReaderFromFile(path); },
            [&path]() { return LibpngFromFile(path); });
        Compare(
            "in memory", side, [&bytes]() { return ReaderInMemory(bytes); },
            [&bytes]() { return LibpngInMemory(bytes); });
    }
    return 0;
}
