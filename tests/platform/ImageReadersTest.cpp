/*
 * Checks the TGA and PNG readers by building small files in memory, writing them to a temporary
 * directory and decoding them with stderr captured. Good files must give exact pixels and no
 * message; bad ones must return false, print one exact message and leave the image in its initial
 * state. The builders from the test support write well-formed files, and the failure tables damage
 * one aspect at a time, either by changing a field before the file is written or by putting chunks
 * together by hand. The last test covers the byte reader by itself, including reads past its end.
 */
#include "platform/ImageReaders.h"

#include "tests/support/ImageFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

using testsupport::BigEndian32;
using testsupport::ByteString;
using testsupport::FilterRows;
using testsupport::PngChunk;
using testsupport::PngFile;
using testsupport::StderrCapture;
using testsupport::TempDir;
using testsupport::TgaFile;
using testsupport::ZlibCompress;

namespace {

// Pixels as bytes in red, green, blue, alpha order.
typedef std::vector<std::string> Pixels;

// A size mismatch returns from this helper before any pixel is read. The loop runs over the
// expected pixels, so the caller must list width times height of them. The cast to unsigned char
// matters where char is signed: byte 255 would otherwise become -1 and be compared as -1/255
// instead of 1.
void ExpectPixels(const Image& image, int width, int height, const Pixels& want)
{
    ASSERT_EQ(image.GetWidth(), width);
    ASSERT_EQ(image.GetHeight(), height);
    const float* p = image.GetData();
    for (size_t k = 0; k < want.size(); ++k)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(p[4 * k + c], static_cast<unsigned char>(want[k][c]) / 255.0f)
                << "pixel " << k << " channel " << c;
}

// Everything one load produced: the reader's result, what it wrote to stderr and the image, which
// on failure is still checked for changes.
struct Decoded {
    bool ok;
    std::string messages;
    Image image;
};

// Runs one reader on the given bytes. The temporary directory has to outlive the read, and the
// capture is stopped before anything is compared, so test output is not swallowed.
Decoded LoadFile(const std::string& name, const std::string& bytes, bool tga)
{
    TempDir dir;
    const std::string path = dir.Write(name, bytes);
    Decoded result{false, "", Image()};
    StderrCapture capture;
    capture.Start();
    result.ok = tga ? LoadTGA(result.image, TextureRequest(path, 0)) : LoadPNG(result.image, TextureRequest(path, 0));
    result.messages = capture.Stop();
    // Messages name the file; tests compare them with the bare name.
    for (size_t at; (at = result.messages.find(path)) != std::string::npos;)
        result.messages.replace(at, path.size(), name);
    return result;
}

// A failed read leaves a fresh image as it was.
void ExpectUntouched(const Image& image)
{
    // A default image is 2x2 with four floats per pixel, so the indices 3, 7, 11 and 15 are its
    // alpha values, all 1.
    EXPECT_EQ(image.GetWidth(), 2);
    EXPECT_EQ(image.GetHeight(), 2);
    for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(image.GetData()[4 * k + 3], 1.0f);
}

// One row of a failure table: a label for the trace, the complete file contents and the complete
// stderr text expected.
struct BadFile {
    std::string what;
    std::string file;
    std::string message;
};

// The message is compared as a whole, so an additional line of output fails the case just as a
// wrong one does.
void ExpectEachFails(const std::string& name, const std::vector<BadFile>& cases, bool tga)
{
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded d = LoadFile(name, c.file, tga);
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(d.messages, c.message);
        ExpectUntouched(d.image);
    }
}

// Does not go through LoadFile, which would create the file. For the same reason the expected
// message holds the full path rather than the bare name.
void ExpectMissingFileFails(const std::string& name, bool tga, const std::string& message)
{
    Image image;
    StderrCapture capture;
    capture.Start();
    const TextureRequest request("/nonexistent/" + name, 0);
    EXPECT_FALSE(tga ? LoadTGA(image, request) : LoadPNG(image, request));
    EXPECT_EQ(capture.Stop(), message);
    ExpectUntouched(image);
}

// File-order (blue, green, red[, alpha]) bytes of RGBA pixels.
std::string TgaPixels(const Pixels& pixels, int depth)
{
    // The pixel {10, 20, 30, 40} becomes 30, 20, 10 at depth 24 and 30, 20, 10, 40 at depth 32.
    std::string out;
    for (const std::string& p : pixels) {
        out += p[2];
        out += p[1];
        out += p[0];
        if (depth == 32)
            out += p[3];
    }
    return out;
}

// The values differ between pixels and between channels, so swapped channels or misplaced pixels
// cannot go unnoticed.
const Pixels sixPixels = {ByteString({255, 0, 0, 255}), ByteString({0, 255, 0, 128}),     ByteString({0, 0, 255, 0}),
                          ByteString({10, 20, 30, 40}), ByteString({250, 251, 252, 253}), ByteString({1, 2, 3, 4})};

// Gives the pixels expected from a 24-bit file, which stores no alpha and decodes as fully opaque.
// The argument is a copy, so the shared constant keeps its alpha values.
Pixels Opaque(Pixels pixels)
{
    for (std::string& p : pixels)
        p[3] = static_cast<char>(255);
    return pixels;
}

} // namespace

TEST(TgaReader, DecodesPacketsDepthsAndSkippedFields)
{
    // The packet counts of each case add up to the 6 pixels of a 3x2 image. The mixed case, for
    // example, has a run of 2, a raw packet of 3 and a run of 1, which also checks that the reader
    // switches between packet kinds.
    struct Case {
        std::string what;
        int depth;
        std::string id;
        int colourMapType, colourMapLength, colourMapBits;
        // Packets as (run?, first pixel, count).
        std::vector<std::tuple<bool, int, int>> packets;
        Pixels want;
    };
    const Pixels runOfFirst(6, sixPixels[0]);
    // clang-format off
    const std::vector<Case> cases = {
        {"24-bit raw", 24, "", 0, 0, 0, {{false, 0, 6}}, Opaque(sixPixels)},
        {"32-bit raw", 32, "", 0, 0, 0, {{false, 0, 6}}, sixPixels},
        {"24-bit run of six (0x85)", 24, "", 0, 0, 0, {{true, 0, 6}}, Opaque(runOfFirst)},
        {"32-bit mixed", 32, "", 0, 0, 0, {{true, 0, 2}, {false, 2, 3}, {true, 5, 1}},
         {sixPixels[0], sixPixels[0], sixPixels[2], sixPixels[3], sixPixels[4], sixPixels[5]}},
        {"10-byte ID field", 24, "0123456789", 0, 0, 0, {{false, 0, 6}}, Opaque(sixPixels)},
        {"colour map skipped", 32, "id", 1, 3, 24, {{false, 0, 4}, {false, 4, 2}}, sixPixels},
        {"15-bit colour map entries", 32, "", 1, 5, 15, {{false, 0, 6}}, sixPixels},
        {"colour-map length without a map", 24, "", 0, 7, 24, {{false, 0, 6}}, Opaque(sixPixels)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TgaFile tga;
        tga.width = 3;
        tga.height = 2;
        tga.depth = static_cast<uint8_t>(c.depth);
        tga.id = c.id;
        tga.colourMapType = static_cast<uint8_t>(c.colourMapType);
        tga.colourMapLength = static_cast<uint16_t>(c.colourMapLength);
        tga.colourMapEntryBits = static_cast<uint8_t>(c.colourMapBits);
        // Entries take whole bytes: 15 bits round up to 2, so 5 entries fill 10 bytes. If the
        // reader did not skip the map, the 0x77 filler would be taken for packets. With map type 0
        // nothing is written, and the length of 7 in the header must be ignored.
        if (c.colourMapType == 1)
            tga.colourMap = std::string(c.colourMapLength * ((c.colourMapBits + 7) / 8), '\x77');
        for (const auto& [run, first, count] : c.packets) {
            // A run stores its pixel once whatever its count, while a raw packet stores every
            // pixel.
            const Pixels span(sixPixels.begin() + first, sixPixels.begin() + first + (run ? 1 : count));
            if (run)
                tga.Run(count, TgaPixels(span, c.depth));
            else
                tga.Raw(TgaPixels(span, c.depth));
        }
        const Decoded d = LoadFile("image.tga", tga.Bytes(), true);
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.messages, "");
        ExpectPixels(d.image, 3, 2, c.want);
    }
}

TEST(TgaReader, OriginBitIsIgnored)
{
    TgaFile tga;
    tga.width = 3;
    tga.height = 2;
    // Bit 0x20 marks the first row as the top one. The expected pixels are in file order as in the
    // other tests, so the reader must not flip the rows.
    tga.descriptor = 0x20;
    tga.Raw(TgaPixels(sixPixels, 24));
    const Decoded d = LoadFile("top.tga", tga.Bytes(), true);
    ASSERT_TRUE(d.ok);
    ExpectPixels(d.image, 3, 2, Opaque(sixPixels));
}

TEST(TgaReader, PacketsPastTheLastPixelAreCut)
{
    // The count is used by the run case; the raw packet gets its length from the pixels passed to
    // it. 128 is the longest packet a TGA count byte can express.
    const struct {
        std::string what;
        bool run;
        int count;
    } cases[] = {{"raw packet of 8 for 6 pixels", false, 8}, {"run packet of 128 for 6 pixels", true, 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TgaFile tga;
        tga.width = 3;
        tga.height = 2;
        Pixels pixels = sixPixels;
        // Pixels 7 and 8 have values of their own, so they would be visible if they replaced any
        // of the six that belong to the image.
        pixels.push_back(ByteString({9, 9, 9, 9}));
        pixels.push_back(ByteString({8, 8, 8, 8}));
        if (c.run)
            tga.Run(c.count, TgaPixels({sixPixels[1]}, 24));
        else
            tga.Raw(TgaPixels(pixels, 24));
        const Decoded d = LoadFile("over.tga", tga.Bytes(), true);
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.messages, "");
        ExpectPixels(d.image, 3, 2, c.run ? Opaque(Pixels(6, sixPixels[1])) : Opaque(sixPixels));
    }
}

TEST(TgaReader, BadFilesFailWithOneLine)
{
    TgaFile good;
    good.width = 3;
    good.height = 2;
    good.Raw(TgaPixels(sixPixels, 24));
    const std::string bytes = good.Bytes();

    // Takes the file by value, so every case starts from the same good file and differs from it in
    // the one change made.
    auto with = [](TgaFile tga, auto change) {
        change(tga);
        return tga.Bytes();
    };
    // Shared by all cases where data runs out: inside the 18-byte header, in the ID or colour map,
    // or among the packets. In the packet cases 0x83 announces a run of 4 with no pixel after it,
    // and 0x02 is a raw packet of 3, which leaves 3 of the 6 pixels missing. A size of 8000x8000
    // passes the size check and fails here, while 65535x65535 is refused for its size.
    const std::string endsEarly = "TGA file 'bad.tga' ends early\n";
    // clang-format off
    const std::vector<BadFile> cases = {
        {"empty file", "", endsEarly},
        {"short header", bytes.substr(0, 17), endsEarly},
        {"uncompressed", with(good, [](TgaFile& t) { t.imageType = 2; }), "Please use compressed TGAs\n"},
        {"colour-mapped", with(good, [](TgaFile& t) { t.imageType = 1; }), "Please use compressed TGAs\n"},
        {"header only", bytes.substr(0, 18), endsEarly},
        {"cut inside a raw packet", bytes.substr(0, bytes.size() - 1), endsEarly},
        {"cut after a run count", with(good, [](TgaFile& t) { t.packets = ByteString({0x81, 1, 2, 3, 0x83}); }), endsEarly},
        {"second packet missing", with(good, [](TgaFile& t) { t.packets = ByteString({0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9}); }), endsEarly},
        {"ID field past the end", with(good, [](TgaFile& t) { t.packets.clear(); t.id = "x"; }).substr(0, 18) + "", endsEarly},
        {"colour map past the end", with(good, [](TgaFile& t) { t.colourMapType = 1; t.colourMapLength = 1000; t.colourMapEntryBits = 32; }), endsEarly},
        {"16 bits", with(good, [](TgaFile& t) { t.depth = 16; }), "TGA file 'bad.tga' has unsupported depth 16 (24 or 32 bits only)\n"},
        {"8 bits", with(good, [](TgaFile& t) { t.depth = 8; }), "TGA file 'bad.tga' has unsupported depth 8 (24 or 32 bits only)\n"},
        {"zero width", with(good, [](TgaFile& t) { t.width = 0; }), "TGA file 'bad.tga' has unsupported size 0x2\n"},
        {"huge size", with(good, [](TgaFile& t) { t.width = 65535; t.height = 65535; }),
         "TGA file 'bad.tga' has unsupported size 65535x65535\n"},
        {"size far beyond the packets", with(good, [](TgaFile& t) { t.width = 8000; t.height = 8000; }), endsEarly},
    };
    // clang-format on
    ExpectEachFails("bad.tga", cases, true);

    ExpectMissingFileFails("none.tga", true, "Error loading texture tga file '/nonexistent/none.tga'\n");
}

namespace {

// Three rows of three pixels whose values wrap around under every filter.
std::vector<std::string> ThreeRows()
{
    // With filter 1 on the first row, red goes from 250 to 7 and is stored as 7 - 250 + 256 = 13;
    // undoing it gives 250 + 13 = 263, which wraps back to 7.
    return {ByteString({250, 3, 128, 255, 7, 200, 64, 1, 255, 255, 0, 9}),
            ByteString({5, 250, 129, 0, 240, 17, 100, 254, 3, 3, 3, 3}),
            ByteString({128, 127, 126, 125, 0, 0, 0, 0, 255, 1, 255, 1})};
}

// Cuts raw rows into four-byte RGBA pixels; the row length must be a multiple of 4.
Pixels PixelsOfRows(const std::vector<std::string>& rows)
{
    Pixels out;
    for (const std::string& row : rows)
        for (size_t i = 0; i < row.size(); i += 4)
            out.push_back(row.substr(i, 4));
    return out;
}

// Takes one filter number per row. Each filtered row is 13 bytes, a filter byte and three pixels
// of 4 bytes, and the failure table relies on that size for its offsets.
PngFile SmallPng(const std::vector<int>& filters)
{
    PngFile png;
    png.width = 3;
    png.height = 3;
    png.rows = FilterRows(ThreeRows(), filters);
    return png;
}

// Compresses with a chosen window size. The output buffer gets deflateBound's worst case, so a
// single deflate call with Z_FINISH completes the stream, and the string is then cut to the bytes
// written. The bound is asked for after initialisation because it depends on the stream's
// settings.
std::string DeflateWithWindowBits(const std::string& data, int windowBits)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The image data of rows with its zlib header replaced by the two given bytes.
std::string WithZlibHeader(int first, int second, const std::string& rows)
{
    // The checksum at the end of the stream covers the uncompressed data, so it stays valid under
    // the new header. The smallest window is used for compressing, and the 39 bytes of a small
    // image cannot produce a distance longer than any window allows.
    return ByteString({first, second}) + DeflateWithWindowBits(rows, 9).substr(2);
}

const std::string signature = ByteString({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});

} // namespace

TEST(PngReader, UndoesEveryFilterIncludingOnRowZero)
{
    // Filters 2, 3 and 4 refer to the row above, which on row 0 counts as zeros. The mixed sets
    // make sure that each row is unfiltered against the decoded row above and not the stored one.
    const std::vector<std::vector<int>> filterSets = {
        {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {4, 3, 2}, {3, 1, 4}, {2, 4, 0},
    };
    for (const auto& filters : filterSets) {
        SCOPED_TRACE("filters " + std::to_string(filters[0]) + std::to_string(filters[1]) + std::to_string(filters[2]));
        const Decoded d = LoadFile("image.png", SmallPng(filters).Bytes(), false);
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.messages, "");
        ExpectPixels(d.image, 3, 3, PixelsOfRows(ThreeRows()));
    }
}

TEST(PngReader, UndoesFiltersOnWiderImages)
{
    // Rows long enough for every unfiltering step to work on whole words and
    // on a tail, filters in every order, values all over the byte range.
    uint32_t seed = 7;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>(seed >> 16);
    };
    // These widths give rows of 4, 20, 64 and 116 bytes, from a single pixel up to several blocks
    // with a remainder.
    for (const int width : {1, 5, 16, 29}) {
        SCOPED_TRACE("width " + std::to_string(width));
        const int height = 23;
        std::vector<std::string> rows(height);
        std::vector<int> filters;
        for (std::string& row : rows) {
            // About a third of the bytes fall in 252 to 255, which makes wrapping sums frequent;
            // the rest can take any value.
            for (int i = 0; i < 4 * width; ++i)
                row += static_cast<char>(next() % 3 == 0 ? 255 - next() % 4 : next() & 0xFF);
            filters.push_back(next() % 5);
        }
        PngFile png;
        png.width = static_cast<uint32_t>(width);
        png.height = height;
        png.rows = FilterRows(rows, filters);
        const Decoded d = LoadFile("wide.png", png.Bytes(), false);
        EXPECT_TRUE(d.ok) << d.messages;
        ExpectPixels(d.image, width, height, PixelsOfRows(rows));
    }
}

TEST(PngReader, PaethBreaksTiesLeftThenUp)
{
    // Row 0: upper-left c = 100 and up b; row 1: left a, then a Paeth pixel.
    // Red: a 96, b 102: |b - c| = |a + b - 2c| = 2 < |a - c| = 4: left wins the tie.
    // Green: a 101, b 98: |a - c| = |a + b - 2c| = 1 < 2: up wins the tie.
    PngFile png;
    png.width = 2;
    png.height = 2;
    // Second pixel of row 1: red is stored as 210, and 210 + 96 wraps to 50, while predicting from
    // the upper-left 100 would give 54. Green is stored as 208, and 208 + 98 wraps to 50, where
    // the upper-left would give 52. So each wrong tie-break shows as a wrong colour.
    png.rows = ByteString({0, 100, 100, 0, 0, 102, 98, 0, 0,
                           // First pixel predicts from up (c), second from the tie.
                           4, 96 - 100 + 256, 101 - 100, 0, 0, 50 - 96 + 256, 50 - 98 + 256, 7, 0});
    const Decoded d = LoadFile("paeth.png", png.Bytes(), false);
    ASSERT_TRUE(d.ok) << d.messages;
    ExpectPixels(d.image, 2, 2,
                 {ByteString({100, 100, 0, 0}), ByteString({102, 98, 0, 0}), ByteString({96, 101, 0, 0}),
                  ByteString({50, 50, 7, 0})});
}

TEST(PngReader, ReadsChunksAsTheyCome)
{
    PngFile tall;
    tall.width = 2;
    tall.height = 3;
    const std::vector<std::string> rows = {ByteString({1, 2, 3, 4, 5, 6, 7, 8}),
                                           ByteString({9, 10, 11, 12, 13, 14, 15, 16}),
                                           ByteString({17, 18, 19, 20, 21, 22, 23, 24})};
    tall.rows = FilterRows(rows, {1, 2, 3});
    // Five-byte pieces cut the zlib stream at arbitrary places, so the reader has to treat the
    // chunks as one continuous stream.
    tall.idatSize = 5; // the data split over several IDAT chunks

    const std::string bytes = tall.Bytes();
    const std::string iend = PngChunk("IEND", "");
    // Everything up to the IEND chunk, so that another chunk can be slipped in before it.
    const std::string beforeEnd = bytes.substr(0, bytes.size() - iend.size());
    const struct {
        std::string what;
        std::string file;
    } cases[] = {
        {"split image data", bytes},
        {"chunks after IEND", bytes + PngChunk("tEXt", "after the end") + PngChunk("zzzz", "")},
        {"odd length", beforeEnd + PngChunk("abcd", "x") + iend},
        {"ancillary chunk first", signature + PngChunk("gAMA", BigEndian32(45455)) + bytes.substr(8)},
        {"newline after IEND", bytes + "\n"},
        {"bytes after IEND", bytes + "xyz"},
        {"a cut chunk after IEND", bytes + BigEndian32(1000) + "IDAT" + "abc"},
    };
    // Reading must stop at IEND: the cut chunk claims 1000 bytes and has 3, which would be an
    // error anywhere earlier. Chunk data is not padded to an even length, and a chunk of another
    // type may come before IHDR.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded d = LoadFile("tall.png", c.file, false);
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.messages, "");
        ExpectPixels(d.image, 2, 3, PixelsOfRows(rows));
    }
}

TEST(PngReader, AcceptsEveryZlibWindow)
{
    PngFile png = SmallPng({1, 4, 3});
    const std::string ihdr = PngChunk("IHDR", png.Header());
    const std::string iend = PngChunk("IEND", "");
    std::vector<std::pair<std::string, std::string>> streams;
    // The header stores the window as bits minus 8, so this loop covers the fields 1 to 7.
    for (int bits = 9; bits <= 15; ++bits)
        streams.push_back({"window bits " + std::to_string(bits), DeflateWithWindowBits(png.rows, bits)});
    // zlib never writes window field 0 (256 bytes); the data is shorter.
    streams.push_back({"window field 0", WithZlibHeader(0x08, 0x1D, png.rows)});
    for (const auto& [what, stream] : streams) {
        SCOPED_TRACE(what);
        // The file is put together by hand because the stream must go in as it is, without being
        // compressed again.
        const Decoded d = LoadFile("window.png", signature + ihdr + PngChunk("IDAT", stream) + iend, false);
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.messages, "");
        ExpectPixels(d.image, 3, 3, PixelsOfRows(ThreeRows()));
    }
}

TEST(PngReader, BadFilesFailWithOneLine)
{
    const PngFile good = SmallPng({0, 0, 0});
    // Used where a changed header field or row is enough; cases with damaged chunks or zlib
    // headers are assembled from the pieces below.
    auto with = [](PngFile png, auto change) {
        change(png);
        return png.Bytes();
    };
    const std::string ihdr = PngChunk("IHDR", good.Header());
    const std::string idat = PngChunk("IDAT", ZlibCompress(good.rows));
    const std::string iend = PngChunk("IEND", "");
    const std::string full = good.Bytes();
    // Expected for a wrong colour type, interlacing, compression or filter method. Bit depth 16
    // gets past this check and fails later: its rows are doubled to 78 bytes, more than the 39 a
    // 3x3 image has room for, so zlib reports -5, its buffer error.
    const std::string unsupported = "Unsupported format of PNG. Make sure it is RGBA, non-interlaced.\n";
    // Without an IEND the reader goes on looking for chunks, so three stray bytes are an error
    // here, although the same bytes after IEND are accepted.
    const std::string pastEnd = "PNG file bad.png: chunk runs past the end of the file\n";

    // Drops the last 13-byte row, leaving 26 of the 39 bytes. The stream itself is valid, so the
    // reader has to notice the shortage by comparing sizes.
    std::string shortRows = good.rows.substr(0, good.rows.size() - 13);
    // clang-format off
    const std::vector<BadFile> cases = {
        {"empty file", "", "bad.png is not a valid png file - header invalid\n"},
        {"half a signature", signature.substr(0, 5), "bad.png is not a valid png file - header invalid\n"},
        {"wrong signature", "GIF89a" + full.substr(6), "bad.png is not a valid png file - header invalid\n"},
        {"RGB", with(good, [](PngFile& p) { p.colourType = 2; }), unsupported},
        {"interlaced", with(good, [](PngFile& p) { p.interlace = 1; }), unsupported},
        {"other compression", with(good, [](PngFile& p) { p.compression = 1; }), unsupported},
        {"other filter method", with(good, [](PngFile& p) { p.filter = 1; }), unsupported},
        {"16 bits", with(good, [](PngFile& p) { p.bitDepth = 16; p.rows += p.rows; }),
         "Could not decompress PNG data. Error code: -5\n"},
        {"zlib method bit", signature + ihdr + PngChunk("IDAT", "\x79" + ZlibCompress(good.rows).substr(1)) + iend,
         "Invalid compression format.\n"},
        {"zlib method 7", signature + ihdr + PngChunk("IDAT", WithZlibHeader(0x77, 0x09, good.rows)) + iend,
         "Invalid compression format.\n"},
        {"zlib window field 8", signature + ihdr + PngChunk("IDAT", WithZlibHeader(0x88, 0x1C, good.rows)) + iend,
         "Invalid compression format.\n"},
        {"zlib check value wrong", signature + ihdr + PngChunk("IDAT", WithZlibHeader(0x78, 0x9D, good.rows)) + iend,
         "Invalid compression format.\n"},
        {"zlib preset dictionary", signature + ihdr + PngChunk("IDAT", WithZlibHeader(0x78, 0xBB, good.rows)) + iend,
         "Invalid compression format.\n"},
        {"one byte of image data", signature + ihdr + PngChunk("IDAT", "\x78") + iend, "Invalid compression format.\n"},
        {"corrupt stream", signature + ihdr + PngChunk("IDAT", ZlibCompress(good.rows).substr(0, 2) + "\xff\xff\xff\xff") + iend,
         "Could not decompress PNG data. Error code: -3\n"},
        {"chunk past the end", full.substr(0, full.size() - 3), pastEnd},
        {"length past the end", signature + ihdr + BigEndian32(0x7FFFFFF0) + "IDAT" + std::string(20, 'x'), pastEnd},
        {"bytes after the last chunk without IEND", signature + ihdr + idat + "xyz", pastEnd},
        {"IHDR of 12 bytes", signature + PngChunk("IHDR", good.Header().substr(0, 12)) + idat + iend,
         "PNG file bad.png: IHDR chunk is 12 bytes long, not 13\n"},
        {"IHDR of 14 bytes", signature + PngChunk("IHDR", good.Header() + "x") + idat + iend,
         "PNG file bad.png: IHDR chunk is 14 bytes long, not 13\n"},
        {"no IHDR", signature + idat + iend, "PNG file bad.png has no IHDR chunk\n"},
        {"no IDAT", signature + ihdr + iend, "PNG file bad.png has no IDAT chunk\n"},
        {"empty IDAT", signature + ihdr + PngChunk("IDAT", "") + iend, "PNG file bad.png has no IDAT chunk\n"},
        {"zero width", with(good, [](PngFile& p) { p.width = 0; }), "PNG file bad.png has unsupported size 0x3\n"},
        {"huge size", with(good, [](PngFile& p) { p.width = 100000; p.height = 100000; }),
         "PNG file bad.png has unsupported size 100000x100000\n"},
        {"negative as signed", with(good, [](PngFile& p) { p.width = 0x80000001u; }),
         "PNG file bad.png has unsupported size 2147483649x3\n"},
        {"short inflate", with(good, [&shortRows](PngFile& p) { p.rows = shortRows; }),
         "PNG file bad.png: image data too short for 3x3 pixels\n"},
        {"size far beyond the data", with(good, [](PngFile& p) { p.width = 8000; p.height = 8000; }),
         "PNG file bad.png: image data too short for 8000x8000 pixels\n"},
        {"filter 5 on row 1", with(good, [](PngFile& p) { p.rows[13] = 5; }), "unsupported filter format at byte 13: 5\n"},
        {"filter 255 on row 0", with(good, [](PngFile& p) { p.rows[0] = static_cast<char>(255); }),
         "unsupported filter format at byte 0: 255\n"},
    };
    // clang-format on
    ExpectEachFails("bad.png", cases, false);

    ExpectMissingFileFails("none.png", false, "Error opening /nonexistent/none.png\n");
}

TEST(BigEndianReader, ReadsBytesInFileOrder)
{
    const std::string bytes = ByteString({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE});
    // The reader works on the string's own bytes, so the string is kept in a variable that
    // outlives it.
    BigEndianReader reader(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    EXPECT_EQ(reader.ReadByte(), 0x12);
    // The four bytes start at an odd offset, so the value must be built byte by byte from the
    // highest down.
    EXPECT_EQ(reader.ReadU32(), 0x3456789Au);
    EXPECT_EQ(reader.Remaining(), 2u);
    reader.Skip(1);
    EXPECT_EQ(reader.ReadByte(), 0xDE); // the odd last byte is kept
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(reader.ReadU32(), 0u); // past the end
    // Skipping beyond the end stops there. If the count were simply subtracted, the unsigned
    // remainder would wrap to a huge number and later reads would leave the buffer.
    reader.Skip(5);
    EXPECT_EQ(reader.Remaining(), 0u);
}
