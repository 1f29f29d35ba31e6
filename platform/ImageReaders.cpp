#include "platform/ImageReaders.h"

#include "core/Debug.h"

#include <arpa/inet.h>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <zlib.h>

namespace {

// The whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    unsigned char block[65536];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.insert(bytes.end(), block, block + got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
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

BigEndianReader::BigEndianReader(const unsigned char* bytes, size_t size_)
    : words((size_ + 1) / 2), size(size_), index(0), lowHalf(0)
{
    for (size_t i = 0; i < size; i += 2) {
        uint16_t pair = 0;
        unsigned char* half = reinterpret_cast<unsigned char*>(&pair);
        half[0] = bytes[i];
        half[1] = i + 1 < size ? bytes[i + 1] : 0;
        words[i / 2] = ntohs(pair);
    }
}

uint8_t BigEndianReader::ReadByte()
{
    if (Remaining() == 0)
        return 0;
    if (lowHalf) {
        lowHalf = 0;
        return static_cast<uint8_t>(words[index++] & 0xFF);
    }
    lowHalf = 1;
    return static_cast<uint8_t>(words[index] >> 8);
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
    for (size_t i = 0; i < count; ++i)
        out[i] = ReadByte();
}

void BigEndianReader::Skip(size_t count)
{
    if (count > Remaining())
        count = Remaining();
    const size_t position = Position() + count;
    index = position / 2;
    lowHalf = position % 2;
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
bool ValidZlibHeader(const std::vector<unsigned char>& data)
{
    if (data.size() < 2)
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

} // namespace

bool DecodePNG(Image& image, const unsigned char* bytes, size_t size, const std::string& name)
{
    BigEndianReader reader(bytes, size);
    if (reader.Remaining() < 8 || reader.ReadU32() != pngSignature1 || reader.ReadU32() != pngSignature2)
        return ReportLine(name + " is not a valid png file - header invalid");

    const std::string prefix = "PNG file " + name;
    uint32_t width = 1, height = 1;
    bool haveHeader = false;
    std::vector<unsigned char> compressed;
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
            unsigned char header[ihdrSize];
            reader.ReadBytes(header, ihdrSize);
            width = (uint32_t(header[0]) << 24) | (header[1] << 16) | (header[2] << 8) | header[3];
            height = (uint32_t(header[4]) << 24) | (header[5] << 16) | (header[6] << 8) | header[7];
            if (header[9] != 6 || header[10] != 0 || header[11] != 0 || header[12] != 0)
                return ReportLine("Unsupported format of PNG. Make sure it is RGBA, non-interlaced.");
            haveHeader = true;
        } else if (type == chunkIDAT) {
            const size_t old = compressed.size();
            compressed.resize(old + length);
            reader.ReadBytes(compressed.data() + old, length);
        } else {
            reader.Skip(length);
        }
        reader.ReadU32(); // CRC, not checked
        // Whatever follows the end (a newline added in transfer) is not PNG data.
        if (type == chunkIEND)
            break;
    }
    if (!haveHeader)
        return ReportLine(prefix + " has no IHDR chunk");
    if (compressed.empty())
        return ReportLine(prefix + " has no IDAT chunk");
    if (width > INT_MAX || height > INT_MAX || !Image::ValidSize(static_cast<int>(width), static_cast<int>(height)))
        return ReportLine(prefix + " has unsupported size " + std::to_string(width) + "x" + std::to_string(height));

    if (!ValidZlibHeader(compressed))
        return ReportLine("Invalid compression format.");

    const size_t rowSize = 1 + 4 * static_cast<size_t>(width);
    const size_t expected = rowSize * height;
    const std::string tooShort = prefix + ": image data too short for " + std::to_string(width) + "x" +
                                 std::to_string(height) + " pixels";
    // Deflate cannot expand beyond its ratio: refuse before allocating.
    if (expected / inflateMaxRatio > compressed.size())
        return ReportLine(tooShort);
    std::vector<unsigned char> inflated(expected);
    uLongf inflatedSize = expected;
    const int result = uncompress(inflated.data(), &inflatedSize, compressed.data(), compressed.size());
    if (result != Z_OK)
        return ReportLine("Could not decompress PNG data. Error code: " + std::to_string(result));
    if (inflatedSize != expected)
        return ReportLine(tooShort);

    // The filters are undone in place: row r's bytes move r + 1 places
    // down (its filter byte and those of the rows above drop out), and each
    // byte is written at or before the raw byte it reads, after the row
    // above is final.
    const size_t outRow = 4 * static_cast<size_t>(width);
    for (size_t r = 0; r < height; ++r) {
        const unsigned char* raw = inflated.data() + r * rowSize;
        const unsigned filter = *raw++;
        unsigned char* row = inflated.data() + r * outRow;
        const unsigned char* above = r > 0 ? row - outRow : nullptr;
        if (filter > 4)
            return ReportLine("unsupported filter format at byte " + std::to_string(r * rowSize) + ": " +
                        std::to_string(filter));
        for (size_t i = 0; i < outRow; ++i) {
            const int left = i >= 4 ? row[i - 4] : 0;
            const int up = above ? above[i] : 0;
            const int upperLeft = above && i >= 4 ? above[i - 4] : 0;
            int predictor = 0;
            switch (filter) {
            case 1: predictor = left; break;
            case 2: predictor = up; break;
            case 3: predictor = (left + up) / 2; break;
            case 4: predictor = PaethPredictor(left, up, upperLeft); break;
            default: break;
            }
            row[i] = static_cast<unsigned char>(raw[i] + predictor);
        }
    }
    return image.FromBytes(static_cast<int>(width), static_cast<int>(height), true, inflated.data()) != 0;
}

bool LoadPNG(Image& image, TextureRequest request)
{
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(request.fileName, bytes))
        return ReportLine("Error opening " + request.fileName);
    return DecodePNG(image, bytes.data(), bytes.size(), request.fileName);
}
