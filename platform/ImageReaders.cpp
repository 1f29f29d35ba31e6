#include "platform/ImageReaders.h"

#include "core/RegularFile.h"
#include "core/Report.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>
#include <zlib.h>

namespace {

// Well above any real image: every image the decoders take fits (at most
// 2^26 pixels, under 5 bytes a pixel in the worst packets).
const size_t maxImageFileBytes = 512u << 20;

// The whole file; false when it cannot be read as a file of an image's size.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    return ReadRegularFile(path, maxImageFileBytes, bytes);
}

unsigned LittleEndian16(const unsigned char* p)
{
    return p[0] | (p[1] << 8);
}

const size_t tgaHeaderSize = 18;
const int tgaRunLengthTrueColour = 10;
// Longest packet: 128 pixels.
const size_t tgaMaxPacketPixels = 128;

// Upper bound of what deflate can expand one input byte to.
const size_t inflateMaxRatio = 1032;

} // namespace

bool DecodeTGA(Image& image, const unsigned char* bytes, size_t size, const std::string& name)
{
    const std::string quoted = "TGA file '" + name + "'";
    if (size < tgaHeaderSize)
        return ReportLine(quoted + " ends early");
    if (bytes[2] != tgaRunLengthTrueColour)
        return ReportLine("Please use compressed TGAs");

    size_t offset = tgaHeaderSize + bytes[0];
    if (bytes[1] == 1)
        offset += static_cast<size_t>(LittleEndian16(bytes + 5)) * ((bytes[7] + 7u) / 8u);
    if (offset > size)
        return ReportLine(quoted + " ends early");

    const int width = static_cast<int>(LittleEndian16(bytes + 12));
    const int height = static_cast<int>(LittleEndian16(bytes + 14));
    const int depth = bytes[16];
    if (depth != 24 && depth != 32)
        return ReportLine(quoted + " has unsupported depth " + std::to_string(depth) + " (24 or 32 bits only)");
    if (!Image::ValidSize(width, height))
        return ReportLine(quoted + " has unsupported size " + std::to_string(width) + "x" + std::to_string(height));

    const size_t b = static_cast<size_t>(depth / 8);
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Every packet takes at least 1 + b bytes for at most 128 pixels: a file
    // too short for its size is refused before anything is allocated.
    if (pixels > (size - offset) / (1 + b) * tgaMaxPacketPixels)
        return ReportLine(quoted + " ends early");

    std::vector<unsigned char> out(pixels * b);
    unsigned char* dst = out.data();
    size_t produced = 0;
    size_t pos = offset;
    auto store = [&dst, b](const unsigned char* px) {
        dst[0] = px[2];
        dst[1] = px[1];
        dst[2] = px[0];
        if (b == 4)
            dst[3] = px[3];
        dst += b;
    };
    while (produced < pixels) {
        if (pos >= size)
            return ReportLine(quoted + " ends early");
        const unsigned count = bytes[pos++];
        const bool run = count >= 128;
        // A packet that runs past the last pixel is cut to the pixels left.
        size_t n = run ? count - 127 : count + 1;
        if (n > pixels - produced)
            n = pixels - produced;
        const size_t need = run ? b : n * b;
        if (size - pos < need)
            return ReportLine(quoted + " ends early");
        for (size_t i = 0; i < n; ++i)
            store(bytes + pos + (run ? 0 : i * b));
        pos += need;
        produced += n;
    }
    return image.FromBytes(width, height, b == 4, out.data()) != 0;
}

bool LoadTGA(Image& image, TextureRequest request)
{
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(request.fileName, bytes))
        return ReportLine("Error loading texture tga file '" + request.fileName + "'");
    return DecodeTGA(image, bytes.data(), bytes.size(), request.fileName);
}

BigEndianReader::BigEndianReader(const unsigned char* initialBytes, size_t initialSize)
    : bytes(initialBytes), size(initialSize), position(0)
{
}

uint8_t BigEndianReader::ReadByte()
{
    return position < size ? bytes[position++] : 0;
}

uint32_t BigEndianReader::ReadU32()
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | ReadByte();
    return value;
}

void BigEndianReader::ReadBytes(unsigned char* out, size_t count)
{
    const size_t n = count < Remaining() ? count : Remaining();
    if (n > 0)
        std::memcpy(out, bytes + position, n);
    if (count > n)
        std::memset(out + n, 0, count - n);
    position += n;
}

void BigEndianReader::Skip(size_t count)
{
    position += count < Remaining() ? count : Remaining();
}

namespace {

const uint32_t pngSignature1 = 0x89504E47;
const uint32_t pngSignature2 = 0x0D0A1A0A;
const uint32_t chunkIHDR = 0x49484452;
const uint32_t chunkIDAT = 0x49444154;
const uint32_t chunkIEND = 0x49454E44;
const size_t ihdrSize = 13;
// Length, type and CRC around a chunk's data.
const size_t chunkFrame = 12;

// Compression method 8 with any window up to 32 KiB (encoders pick small
// ones for small images), a good check value and no preset dictionary.
bool ValidZlibHeader(const unsigned char* data, size_t size)
{
    if (size < 2)
        return false;
    const unsigned method = data[0] & 0x0F, window = data[0] >> 4;
    const bool presetDictionary = (data[1] & 0x20) != 0;
    return method == 8 && window <= 7 && (data[0] * 256u + data[1]) % 31 == 0 && !presetDictionary;
}

int PaethPredictor(int left, int up, int upperLeft)
{
    const int pa = std::abs(up - upperLeft);
    const int pb = std::abs(left - upperLeft);
    const int pc = std::abs(left + up - 2 * upperLeft);
    if (pa <= pb && pa <= pc)
        return left;
    if (pb <= pc)
        return up;
    return upperLeft;
}

// The row filters, one loop each, over rows of n bytes (4 a pixel, n > 0).
// up is the row above, already unfiltered, or null on the first row, which
// then counts as zeros. out lies at or before raw in the same buffer; every
// loop reads a raw byte before it writes the output byte that can reach it.

void UnfilterNone(unsigned char* out, const unsigned char* raw, size_t n)
{
    std::memmove(out, raw, n);
}

void UnfilterSub(unsigned char* out, const unsigned char* raw, size_t n)
{
    unsigned a0 = raw[0], a1 = raw[1], a2 = raw[2], a3 = raw[3];
    out[0] = static_cast<unsigned char>(a0);
    out[1] = static_cast<unsigned char>(a1);
    out[2] = static_cast<unsigned char>(a2);
    out[3] = static_cast<unsigned char>(a3);
    for (size_t i = 4; i < n; i += 4) {
        a0 += raw[i];
        out[i] = static_cast<unsigned char>(a0);
        a1 += raw[i + 1];
        out[i + 1] = static_cast<unsigned char>(a1);
        a2 += raw[i + 2];
        out[i + 2] = static_cast<unsigned char>(a2);
        a3 += raw[i + 3];
        out[i + 3] = static_cast<unsigned char>(a3);
    }
}

void UnfilterUp(unsigned char* out, const unsigned char* raw, const unsigned char* up, size_t n)
{
    // Eight bytes at a time, added lane by lane without carries between them.
    const uint64_t high = 0x8080808080808080ull;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t a, b;
        std::memcpy(&a, raw + i, 8);
        std::memcpy(&b, up + i, 8);
        const uint64_t sum = ((a & ~high) + (b & ~high)) ^ ((a ^ b) & high);
        std::memcpy(out + i, &sum, 8);
    }
    for (; i < n; ++i)
        out[i] = static_cast<unsigned char>(raw[i] + up[i]);
}

// Average and Paeth keep each channel's left byte (and Paeth its upper-left
// byte) in a variable of its own, so that a prediction never waits for the
// byte just written to come back from memory.

inline unsigned char AverageStep(unsigned& left, unsigned raw, unsigned above)
{
    left = (raw + ((left + above) >> 1)) & 0xFF;
    return static_cast<unsigned char>(left);
}

void UnfilterAverage(unsigned char* out, const unsigned char* raw, const unsigned char* up, size_t n)
{
    static const unsigned char zeros[4] = {0, 0, 0, 0};
    unsigned l0 = 0, l1 = 0, l2 = 0, l3 = 0;
    const unsigned char* above = up ? up : zeros;
    out[0] = AverageStep(l0, raw[0], above[0]);
    out[1] = AverageStep(l1, raw[1], above[1]);
    out[2] = AverageStep(l2, raw[2], above[2]);
    out[3] = AverageStep(l3, raw[3], above[3]);
    if (!up) {
        for (size_t i = 4; i < n; i += 4) {
            out[i] = AverageStep(l0, raw[i], 0);
            out[i + 1] = AverageStep(l1, raw[i + 1], 0);
            out[i + 2] = AverageStep(l2, raw[i + 2], 0);
            out[i + 3] = AverageStep(l3, raw[i + 3], 0);
        }
        return;
    }
    for (size_t i = 4; i < n; i += 4) {
        out[i] = AverageStep(l0, raw[i], up[i]);
        out[i + 1] = AverageStep(l1, raw[i + 1], up[i + 1]);
        out[i + 2] = AverageStep(l2, raw[i + 2], up[i + 2]);
        out[i + 3] = AverageStep(l3, raw[i + 3], up[i + 3]);
    }
}

inline unsigned char PaethStep(unsigned& left, unsigned& upperLeft, unsigned raw, unsigned above)
{
    left = (raw + PaethPredictor(left, above, upperLeft)) & 0xFF;
    upperLeft = above;
    return static_cast<unsigned char>(left);
}

void UnfilterPaeth(unsigned char* out, const unsigned char* raw, const unsigned char* up, size_t n)
{
    // With nothing above, the predictor is always the left byte.
    if (!up)
        return UnfilterSub(out, raw, n);
    // The first pixel has neither left nor upper-left: both count as zero.
    unsigned l0 = 0, l1 = 0, l2 = 0, l3 = 0, u0 = 0, u1 = 0, u2 = 0, u3 = 0;
    for (size_t i = 0; i < n; i += 4) {
        out[i] = PaethStep(l0, u0, raw[i], up[i]);
        out[i + 1] = PaethStep(l1, u1, raw[i + 1], up[i + 1]);
        out[i + 2] = PaethStep(l2, u2, raw[i + 2], up[i + 2]);
        out[i + 3] = PaethStep(l3, u3, raw[i + 3], up[i + 3]);
    }
}

// What a PNG file's chunks say: the header's size and where the image data
// lies (it stays in the file's bytes until it is inflated).
struct PngLayout {
    uint32_t width = 1, height = 1;
    bool haveHeader = false;
    std::vector<std::pair<const unsigned char*, size_t>> idat;
    size_t compressedSize = 0;
};

// Reads the chunks after the signature up to the end chunk or the end of
// the file; false with its message for a chunk that does not fit or an
// image format other than RGBA without interlacing.
bool ReadChunks(BigEndianReader& reader, const std::string& prefix, PngLayout& layout)
{
    while (reader.Remaining() > 0) {
        if (reader.Remaining() < chunkFrame)
            return ReportLine(prefix + ": chunk runs past the end of the file");
        const uint32_t length = reader.ReadU32();
        const uint32_t type = reader.ReadU32();
        if (length > reader.Remaining() - 4)
            return ReportLine(prefix + ": chunk runs past the end of the file");
        if (type == chunkIHDR) {
            if (length != ihdrSize)
                return ReportLine(prefix + ": IHDR chunk is " + std::to_string(length) + " bytes long, not 13");
            layout.width = reader.ReadU32();
            layout.height = reader.ReadU32();
            unsigned char rest[ihdrSize - 8];
            reader.ReadBytes(rest, sizeof rest);
            if (rest[1] != 6 || rest[2] != 0 || rest[3] != 0 || rest[4] != 0)
                return ReportLine("Unsupported format of PNG. Make sure it is RGBA, non-interlaced.");
            layout.haveHeader = true;
        } else {
            if (type == chunkIDAT && length > 0) {
                layout.idat.emplace_back(reader.Current(), length);
                layout.compressedSize += length;
            }
            reader.Skip(length);
        }
        reader.ReadU32(); // CRC, not checked
        // Whatever follows the end (a newline added in transfer) is not PNG data.
        if (type == chunkIEND)
            break;
    }
    return true;
}

// The compressed stream in one piece: one IDAT chunk is used where it lies,
// several are joined into joined first.
const unsigned char* JoinImageData(const PngLayout& layout, std::vector<unsigned char>& joined)
{
    if (layout.idat.size() == 1)
        return layout.idat[0].first;
    joined.reserve(layout.compressedSize);
    for (const auto& [data, length] : layout.idat)
        joined.insert(joined.end(), data, data + length);
    return joined.data();
}

// Inflates the image data into rows of a filter byte and 4 * width bytes;
// false with its message when zlib fails or gives too little.
bool InflateRows(const PngLayout& layout, const unsigned char* compressed, const std::string& prefix,
                 std::unique_ptr<unsigned char[]>& inflated)
{
    const size_t rowSize = 1 + 4 * static_cast<size_t>(layout.width);
    const size_t expected = rowSize * layout.height;
    const std::string tooShort = prefix + ": image data too short for " + std::to_string(layout.width) + "x" +
                                 std::to_string(layout.height) + " pixels";
    // Deflate cannot expand beyond its ratio: refuse before allocating.
    if (expected / inflateMaxRatio > layout.compressedSize)
        return ReportLine(tooShort);
    // Not cleared: only what zlib writes is read.
    inflated.reset(new unsigned char[expected]);
    uLongf inflatedSize = expected;
    const int result = uncompress(inflated.get(), &inflatedSize, compressed, layout.compressedSize);
    if (result != Z_OK)
        return ReportLine("Could not decompress PNG data. Error code: " + std::to_string(result));
    if (inflatedSize != expected)
        return ReportLine(tooShort);
    return true;
}

// Undoes the row filters in place: row r's bytes move r + 1 places down
// (its filter byte and those of the rows above drop out), after the row
// above is final. False with its message for an unknown filter.
bool UnfilterRows(unsigned char* rows, size_t width, size_t height)
{
    const size_t rowSize = 1 + 4 * width;
    const size_t outRow = 4 * width;
    for (size_t r = 0; r < height; ++r) {
        const unsigned char* raw = rows + r * rowSize;
        const unsigned filter = *raw++;
        unsigned char* row = rows + r * outRow;
        const unsigned char* above = r > 0 ? row - outRow : nullptr;
        switch (filter) {
        case 0: UnfilterNone(row, raw, outRow); break;
        case 1: UnfilterSub(row, raw, outRow); break;
        case 2:
            if (above)
                UnfilterUp(row, raw, above, outRow);
            else
                UnfilterNone(row, raw, outRow);
            break;
        case 3: UnfilterAverage(row, raw, above, outRow); break;
        case 4: UnfilterPaeth(row, raw, above, outRow); break;
        default:
            return ReportLine("unsupported filter format at byte " + std::to_string(r * rowSize) + ": " +
                              std::to_string(filter));
        }
    }
    return true;
}

} // namespace

bool DecodePNG(Image& image, const unsigned char* bytes, size_t size, const std::string& name)
{
    BigEndianReader reader(bytes, size);
    if (reader.Remaining() < 8 || reader.ReadU32() != pngSignature1 || reader.ReadU32() != pngSignature2)
        return ReportLine(name + " is not a valid png file - header invalid");

    const std::string prefix = "PNG file " + name;
    PngLayout layout;
    if (!ReadChunks(reader, prefix, layout))
        return false;
    if (!layout.haveHeader)
        return ReportLine(prefix + " has no IHDR chunk");
    if (layout.compressedSize == 0)
        return ReportLine(prefix + " has no IDAT chunk");
    const uint32_t width = layout.width, height = layout.height;
    if (width > INT_MAX || height > INT_MAX || !Image::ValidSize(static_cast<int>(width), static_cast<int>(height)))
        return ReportLine(prefix + " has unsupported size " + std::to_string(width) + "x" + std::to_string(height));

    std::vector<unsigned char> joined;
    const unsigned char* compressed = JoinImageData(layout, joined);
    if (!ValidZlibHeader(compressed, layout.compressedSize))
        return ReportLine("Invalid compression format.");
    std::unique_ptr<unsigned char[]> rows;
    if (!InflateRows(layout, compressed, prefix, rows) || !UnfilterRows(rows.get(), width, height))
        return false;
    return image.FromBytes(static_cast<int>(width), static_cast<int>(height), true, rows.get()) != 0;
}

bool LoadPNG(Image& image, TextureRequest request)
{
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(request.fileName, bytes))
        return ReportLine("Error opening " + request.fileName);
    return DecodePNG(image, bytes.data(), bytes.size(), request.fileName);
}
