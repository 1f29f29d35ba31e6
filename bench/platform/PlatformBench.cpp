// Measures how the image readers and the texture registry scale, as ratios:
// decoding time per pixel at four times the pixels (about 1 when a decoder
// makes one pass), allocations per decode (the same for every size when
// nothing is allocated per pixel or per packet), and the time of a registry
// hit against that of the first load (far below 1: no file is read again).
#include "platform/ImageReaders.h"
#include "platform/Texture.h"
#include "tests/support/TestWindow.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/TestSupport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

static size_t allocations = 0;

void* operator new(size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    std::abort();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}

namespace {

// Best seconds per call over a few rounds of enough calls to last a while.
double SecondsPerCall(const std::function<void()>& call)
{
    using Clock = std::chrono::steady_clock;
    int calls = 1;
    for (;;) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < calls; ++i)
            call();
        if (std::chrono::duration<double>(Clock::now() - start).count() > 0.05)
            break;
        calls *= 2;
    }
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < calls; ++i)
            call();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count() / calls);
    }
    return best;
}

std::string NoisyPixel(int k, int depth)
{
    std::string p;
    for (int c = 0; c < depth / 8; ++c)
        p += static_cast<char>((k * 7 + c * 13) & 0xFF);
    return p;
}

// Square TGA of the given side: short runs and raw packets in turn.
std::string Tga(int side)
{
    testsupport::TgaFile tga;
    tga.width = tga.height = static_cast<uint16_t>(side);
    tga.depth = 32;
    const int pixels = side * side;
    for (int k = 0; k < pixels;) {
        if ((k / 3) % 2 == 0) {
            const int n = std::min(3, pixels - k);
            tga.Run(n, NoisyPixel(k, 32));
            k += n;
        } else {
            const int n = std::min(5, pixels - k);
            std::string raw;
            for (int i = 0; i < n; ++i)
                raw += NoisyPixel(k + i, 32);
            tga.Raw(raw);
            k += n;
        }
    }
    return tga.Bytes();
}

// Square PNG of the given side, the rows using the five filters in turn.
std::string Png(int side)
{
    std::vector<std::string> rows;
    std::vector<int> filters;
    for (int r = 0; r < side; ++r) {
        std::string row;
        for (int x = 0; x < side; ++x)
            row += NoisyPixel(r * side + x, 32);
        rows.push_back(row);
        filters.push_back(r % 5);
    }
    testsupport::PngFile png;
    png.width = png.height = static_cast<uint32_t>(side);
    png.rows = testsupport::FilterRows(rows, filters);
    return png.Bytes();
}

typedef bool (*Decoder)(Image&, const unsigned char*, size_t, const std::string&);

void Scaling(const char* what, Decoder decode, std::string (*make)(int))
{
    const int small = 256, large = 512;
    const std::string a = make(small), b = make(large);
    auto run = [decode](const std::string& file) {
        return [decode, &file]() {
            Image image;
            if (!decode(image, reinterpret_cast<const unsigned char*>(file.data()), file.size(), "bench"))
                std::abort();
        };
    };
    const double perPixelSmall = SecondsPerCall(run(a)) / (small * small);
    const double perPixelLarge = SecondsPerCall(run(b)) / (large * large);
    size_t before = allocations;
    run(a)();
    const size_t allocSmall = allocations - before;
    before = allocations;
    run(b)();
    const size_t allocLarge = allocations - before;
    std::printf("%s: time per pixel at 4x the pixels / at 1x: %.2f\n", what, perPixelLarge / perPixelSmall);
    std::printf("%s: allocations per decode at 4x the pixels / at 1x: %zu / %zu = %.2f\n", what, allocLarge, allocSmall,
                static_cast<double>(allocLarge) / allocSmall);
}

} // namespace

int main()
{
    Scaling("TGA", DecodeTGA, Tga);
    Scaling("PNG", DecodePNG, Png);

    if (!testsupport::OpenGLWindow(64, 64)) {
        std::printf("texture registry: no OpenGL window, skipped\n");
        return 0;
    }
    testsupport::TempDir dir;
    const std::string path = dir.Write("bench.tga", Tga(512));
    Texture first;
    const auto start = std::chrono::steady_clock::now();
    LoadTexture(first, TextureRequest(path, 0));
    const double load = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Hits write a line each; keep them out of the report.
    std::fflush(stderr);
    if (!std::freopen("/dev/null", "w", stderr))
        return 1;
    const double hit = SecondsPerCall([&path]() {
        Texture again;
        LoadTexture(again, TextureRequest(path, 0));
    });
    std::printf("texture registry: time of a hit / time of the first load: %.5f\n", hit / load);
    testsupport::CloseGLWindow();
    return 0;
}
